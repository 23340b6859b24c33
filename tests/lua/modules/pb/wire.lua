-- Low-level wire access: pb.buffer (pack formats, '(...)' and '#', ranges, reset), pb.slice (unpack
-- formats, cursor controls, enter/leave/level, ranges), pb.conv, and pb.pack / pb.unpack / pb.tohex /
-- pb.fromhex / pb.result.
local buffer = require "pb.buffer"
local slice = require "pb.slice"
local conv = require "pb.conv"

-- Guards against wrong encodings of each format char.
for _, case in ipairs {
    { "v", 300, "AC 02" },
    { "v", -1, "FF FF FF FF FF FF FF FF FF 01" },
    { "d", 1, "01 00 00 00" },
    { "q", math.maxinteger, "FF FF FF FF FF FF FF 7F" },
    { "s", "foo", "03 66 6F 6F" },
    { "c", "ab", "61 62" },
    { "b", true, "01" },
    { "b", false, "00" },
    { "f", 0.125, "00 00 00 3E" },
    { "F", 0.125, "00 00 00 00 00 00 C0 3F" },
    { "i", 4294967295, "FF FF FF FF FF FF FF FF FF 01" },
    { "i", -1, "FF FF FF FF FF FF FF FF FF 01" },
    { "j", 4294967295, "01" },
    { "j", 2147483647, "FE FF FF FF 0F" },
    { "u", 4294967295, "FF FF FF FF 0F" },
    { "u", -1, "FF FF FF FF 0F" },
    { "x", 4294967295, "FF FF FF FF" },
    { "y", -2, "FE FF FF FF" },
    { "I", -2, "FE FF FF FF FF FF FF FF FF 01" },
    { "J", math.mininteger, "FF FF FF FF FF FF FF FF FF 01" },
    { "U", "#18446744073709551615", "FF FF FF FF FF FF FF FF FF 01" },
    { "X", "#0x0102030405060708", "08 07 06 05 04 03 02 01" },
    { "Y", -1, "FF FF FF FF FF FF FF FF" },
} do
    eq(pb.tohex(buffer.pack(case[1], case[2])), case[3], "pack " .. case[1] .. " " .. tostring(case[2]))
    -- ... and reading it back gives the value in its canonical form.
    local back = slice.new(buffer.pack(case[1], case[2])):unpack(case[1] == "c" and "c" or case[1], 2)
    eq(pb.tohex(buffer.pack(case[1], back)), case[3], "unpack " .. case[1])
end

-- Buffers: construction, length, methods, call syntax, tostring.
local b = buffer.new("foo", "bar")
eq(b:result(), "foobar")
eq(#b, 6)
eq(b:len(), 6)
eq(buffer("x", 1):result(), "x1", "calling the module")
assert(tostring(b):match "^pb.Buffer: ", "tostring")
eq(buffer.new():pack("vvv", 1, 2, 3):result(), "\1\2\3", "chained pack")
-- "(...)" wraps values in a length, nesting allowed; '#' inserts a length at an offset.
eq(buffer.pack("(vvv)", 1, 2, 3), "\3\1\2\3")
eq(buffer.pack("v((v)s)", 1, 2, "ab"), "\1\5\1\2\2ab")
eq(pb.tohex(buffer.pack("(c)", ("x"):rep(200))):sub(1, 5), "C8 01", "long lengths use more bytes")
-- The offset is the length the buffer had before the value was written: the bytes after it get the
-- prefix (the idiom `n = #b; pb.encode(T, t, b); b:pack("#", n)`).
b = buffer.new("abc")
eq(b:pack("#", 2):result(), "ab\1c", "length prefix")
eq(buffer.new("abc"):pack("#", 0):result(), "\3abc", "prefix of everything")
eq(buffer.new("abc"):pack("#", 3):result(), "abc\0", "prefix of nothing")
raises(function() buffer.new("abc"):pack("#", 4) end, "offset out of range")
eq(buffer.new("xy"):pack("#", -1):result(), "x\1y", "negative offset keeps all but that many bytes")
eq(buffer.pack("(v#)", 1, 0), "\2\1\1", "'#' inside parentheses")
-- Ranges are inclusive and may count from the end.
b = buffer.new("abcdef")
eq(b:result(2, 3), "bc")
eq(b:result(-2), "ef")
eq(b:tohex(-2), "65 66")
eq(b:result(5, 2), "")
eq(buffer.tohex "\1\2", "01 02", "module-level tohex on a string")
-- reset replaces the content, and may take the buffer itself; delete empties it.
eq(b:reset("x", b):result(), "xabcdef", "reset with itself")
eq(b:reset():result(), "")
b:reset("z")
b:delete()
eq(#b, 0, "delete")

-- Guards against partial writes and bad formats.
b = buffer.new("ab")
raises(function() b:pack("vv(v", 1, 2, 3) end, "unmatched '('")
raises(function() b:pack("vv", 1, {}) end, "number/'#number' expected, got table")
eq(b:result(), "ab", "a failed pack leaves the buffer as it was")
raises(function() buffer.pack("z", 1) end, "invalid formater: 'z'")
raises(function() buffer.pack(")") end, "unexpected ')'")
raises(function() buffer.pack("#", 9) end, "offset out of range")
raises(function() buffer.pack("v") end, "number/'#number' expected, got no value")

-- Slices: values in order, nil at the end, cursor controls.
local s = slice.new(buffer.pack("vsdbc", 300, "hi", 7, true, "zz"))
local v, str, d, flag, raw = s:unpack("vsdbc", 2)
eq(v, 300) eq(str, "hi") eq(d, 7) eq(flag, true) eq(raw, "zz")
eq(#s, 0, "all read")
eq(s:unpack "v", nil, "nothing left reads as nil")
s = slice.new "\1\2\3"
same_table({ s:unpack("v*v", 1) }, { 1, 1 }, "'*' moves the cursor")
same_table({ s:unpack("@v+v@", 1) }, { 2, 2, nil }, "'@' reports, '+' skips")
-- At the end of the view a value reads as nil and ends the reading; a value that starts but is cut
-- short raises, as pb.decode does, and the slice keeps its cursor.
s = slice.new "\1"
same_table({ s:unpack "vvv" }, { 1, nil }, "end of the view")
s = slice.new "\1\255"
raises(function() s:unpack "vvv" end, "invalid varint value at offset 2")
eq(#s, 2, "cursor kept")
for _, case in ipairs {
    { "\1\2", "d", "invalid fixed32 value at offset 1" },
    { "\1\2\3\4\5", "q", "invalid fixed64 value at offset 1" },
    { "\5ab", "s", "un-finished bytes (len 5 at offset 1)" },
    { "ab", "c", "un-finished bytes (len 3 at offset 1)", 3 },
} do
    raises(function() slice.new(case[1]):unpack(case[2], case[4]) end, case[3], "truncated " .. case[2])
    eq(slice.new(""):unpack(case[2], case[4]), nil, "empty view, " .. case[2])
end
raises(function() s:unpack("*", 9) end, "position out of range")
-- Views: enter a length-delimited value, read it, leave back behind it.
s = slice.new(pb.pack("v(vv)v", 1, 2, 3, 4))
eq(s:unpack "v", 1)
eq(s:enter(), s)
eq(s:level(), 2)
same_table({ s:level(1) }, { 5, 1, 5 }, "saved level: cursor after the value, start, end")
same_table({ s:level(2) }, { 3, 3, 4 }, "current level")
same_table({ s:unpack "vv" }, { 2, 3 })
local self, level = s:leave()
eq(self, s) eq(level, 1)
eq(s:unpack "v", 4)
-- enter(i, j) enters a range of the current view; leave(n) leaves several levels.
s = slice.new "abcdef"
s:enter(2, 5)
eq(s:result(), "bcde")
s:enter(2)
eq(s:result(), "cde")
eq(s:tohex(), "63 64 65")
same_table({ s:leave(5) }, { s, 1 }, "leave stops at the base level")
eq(s:result(), "abcdef")
raises(function() slice.new("\5ab"):enter() end, "bytes wireformat expected at offset 1")
-- result(i, j) takes positions within the view.
s = slice.new "abcdef"
s:unpack("c", 1)
eq(s:result(), "bcdef", "from the cursor")
eq(s:result(1, 2), "ab", "explicit range")
-- new(data, i, j) views part of the data; reset swaps the data; tostring and #.
eq(slice.new("abcdef", 2, 3):result(), "bc")
eq(slice("abc"):result(), "abc", "calling the module")
s:reset "xyz"
eq(s:result(), "xyz")
s:delete()
eq(#s, 0)
assert(tostring(s):match "^pb.Slice: ")
-- The slice keeps its data alive after the script drops it.
s = slice.new(("q"):rep(64) .. "tail")
collectgarbage()
collectgarbage()
eq(s:result(65), "tail", "data kept alive")
-- Slices read buffers and other slices, copying them.
b = buffer.new "\7"
s = slice.new(b)
b:reset "\9"
eq(s:unpack "v", 7, "a slice over a buffer copies it")
eq(slice.new(slice.new "\1\2"):unpack "vv", 1)
eq(slice.unpack("\5", "v"), 5, "module-level unpack on a string")

-- pb.pack / pb.unpack are buffer.pack / slice.unpack on plain data.
eq(pb.pack("vs", 1, "x"), buffer.pack("vs", 1, "x"))
same_table({ pb.unpack("\1\1x", "vs") }, { 1, "x" })
same_table({ pb.unpack(buffer.new "\1", "v") }, { 1 }, "unpack from a buffer")

-- Hex and result helpers.
eq(pb.tohex "\1\171", "01 AB")
eq(pb.tohex("abc", 2, 2), "62")
eq(pb.fromhex "01 ab CD", "\1\171\205")
eq(pb.fromhex "01 23 456789ABCDEF", "\1\35\69\103\137\171\205\239")
eq(pb.result(buffer.new "hello", 2, 3), "el")
eq(pb.result "hi", "hi")

-- Guards against wrong conversions in pb.conv.
eq(conv.encode_int32(4294967295), -1)
eq(conv.decode_int32(-1), -1)
eq(conv.encode_uint32(-1), 4294967295)
eq(conv.decode_uint32("#0x1FFFFFFFF"), 4294967295)
eq(conv.encode_sint32(-1), 1)
eq(conv.encode_sint32(2147483647), 4294967294)
eq(conv.decode_sint32(4294967295), -2147483648)
eq(conv.encode_sint64(math.mininteger), -1)
eq(conv.decode_sint64(-1), math.mininteger)
eq(conv.decode_sint64(conv.encode_sint64(-12345)), -12345)
eq(conv.encode_float(0.125), 0x3E000000)
eq(conv.decode_float(0x3E000000), 0.125)
eq(conv.encode_double(0.125), 0x3FC0000000000000)
eq(conv.decode_double(0x3FC0000000000000), 0.125)
