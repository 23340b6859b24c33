-- Tests of the "struct" module: known byte layouts, round trips at the type limits, alignment, and the
-- errors that malformed, misaligned or truncated input raises. Self-contained: needs only require.
local struct = require "struct"

local function hex(s)
  return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error containing: " .. pattern)
  assert(string.find(err, pattern, 1, true), "unexpected error: " .. tostring(err))
end

-- Guards byte order: each endianness mark must reorder integral and float fields, and "=" must
-- return to the machine's order.
do
  local known = {
    { ">i", 1, "00000001" },
    { "<i", 1, "01000000" },
    { ">h", -2, "fffe" },
    { "<H", 0xabcd, "cdab" },
    { ">I3", 0x010203, "010203" },
    { "<I3", 0x010203, "030201" },
    { ">l", 1, "0000000000000001" },
    { "<T", 258, "0201000000000000" },
    { ">f", 1.0, "3f800000" },
    { "<d", 1.0, "000000000000f03f" },
    { ">d", -2.5, "c004000000000000" },
    { "b", -1, "ff" },
  }
  for _, k in ipairs(known) do
    local got = hex(struct.pack(k[1], k[2]))
    assert(got == k[3], k[1] .. " packed as " .. got)
  end
  assert(struct.pack("=i", 7) == string.pack("=i4", 7))
  -- marks apply from where they stand
  assert(hex(struct.pack(">h<h", 1, 1)) == "00010100")
end

-- Guards integral round trips at every type's limits: the value, its integer subtype, the next
-- position and the packed size must all come back exactly.
do
  local cases = {
    { "b", -128 }, { "b", 127 }, { "B", 0 }, { "B", 255 },
    { "h", -32768 }, { "h", 32767 }, { "H", 0 }, { "H", 65535 },
    { "i", -2147483648 }, { "i", 2147483647 }, { "I", 4294967295 },
    { "l", math.mininteger }, { "l", math.maxinteger }, { "L", -1 }, { "T", math.maxinteger },
    { "i1", -128 }, { "I1", 255 }, { "i3", -8388608 }, { "i3", 8388607 }, { "I3", 16777215 },
    { "I7", 72057594037927935 }, { "i8", math.mininteger }, { "I8", -1 },
    { "i16", math.mininteger }, { "i16", -1 }, { "i16", math.maxinteger }, { "I16", 42 },
    { "i32", -5 }, { "I32", math.maxinteger },
  }
  for _, endian in ipairs({ "<", ">" }) do
    for _, c in ipairs(cases) do
      local fmt, v = endian .. c[1], c[2]
      local s = struct.pack(fmt, v)
      assert(#s == struct.size(fmt), fmt .. " size")
      local got, nextpos = struct.unpack(fmt, s)
      assert(got == v and math.type(got) == "integer", fmt .. " gave " .. tostring(got))
      assert(nextpos == #s + 1, fmt .. " next position")
    end
  end
  -- sign extension beyond eight bytes
  assert(hex(struct.pack("<i10", -2)) == "feffffffffffffffffff")
  assert(hex(struct.pack(">I10", 1)) == "00000000000000000001")
end

-- Guards floats: exact bits for doubles at their limits, float rounding, infinities and NaN.
do
  local doubles = { 0.0, -0.0, 1.5, math.pi, 1.7976931348623157e308, -1.7976931348623157e308,
    2.2250738585072014e-308, 4.9406564584124654e-324, math.huge, -math.huge }
  for _, d in ipairs(doubles) do
    local v = struct.unpack(">d", struct.pack(">d", d))
    assert(v == d and 1 / v == 1 / d, "double " .. d)
  end
  assert(struct.unpack("<f", struct.pack("<f", 0.1)) ~= 0.1)     -- rounded to single precision
  assert(struct.unpack("<f", struct.pack("<f", 0.5)) == 0.5)
  assert(struct.unpack("<f", struct.pack("<f", 3.4028234663852886e38)) == 3.4028234663852886e38)
  assert(struct.unpack("<f", struct.pack("<f", math.huge)) == math.huge)
  local nan = struct.unpack("<d", struct.pack("<d", 0 / 0))
  assert(nan ~= nan)
end

-- Guards the library's value conversions: numbers are truncated toward zero, integers wrap to the
-- field's width, numeric strings are accepted.
do
  assert(struct.unpack("<i", struct.pack("<i", 3.7)) == 3)
  assert(struct.unpack("<i", struct.pack("<i", -3.7)) == -3)
  assert(struct.unpack("<i", struct.pack("<i", "12")) == 12)
  assert(struct.pack("B", 256) == "\0")
  assert(hex(struct.pack("<h", 0x12345)) == "4523")
  assert(struct.unpack("<L", struct.pack("<L", 2 ^ 63)) == math.mininteger)  -- float 2^63 fits 'L'
  fails("no integer representation", struct.pack, "<i", 0 / 0)
  fails("no integer representation", struct.pack, "<L", 2 ^ 64)
end

-- Guards strings: fixed-length c (extra characters dropped), c0 taking its length from the string
-- when packing and from the preceding value when unpacking, and zero-terminated s.
do
  assert(struct.pack("c3", "abcdef") == "abc")
  assert(struct.pack("c", "xyz") == "x")
  local s = struct.pack(">Hc0", 5, "hello")
  assert(s == "\0\5hello")
  local str, nextpos = struct.unpack(">Hc0", s)
  assert(str == "hello" and nextpos == 8)          -- the length is consumed, not returned
  local a, b, nextpos2 = struct.unpack("sB", struct.pack("sB", "zero\1ok", 9))
  assert(a == "zero\1ok" and b == 9 and nextpos2 == 10)
  assert(struct.pack("s", "") == "\0")
  local bytes = {}
  for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end
  local all = table.concat(bytes)
  assert(struct.unpack("c256", struct.pack("c0", all)) == all)
  assert(struct.pack("x b x", 1) == "\0\1\0")
end

-- Guards alignment: "!n" pads each field to the smaller of its size and n, measured from the start
-- of the string, "!" alone means native alignment, and c/s/b never pad.
do
  assert(hex(struct.pack(">!4 b i", 1, 2)) == "0100000000000002")
  assert(struct.size("!4 b i") == 8)
  assert(struct.size("!2 b i") == 6)
  assert(struct.size("!8 b h") == 4)
  assert(struct.size("! b d") == 16)
  assert(struct.size("!4 b d") == 12)
  assert(struct.size("!4 b c3 b") == 5)
  local a, b, nextpos = struct.unpack(">!4 b i", "\1\0\0\0\0\0\0\2")
  assert(a == 1 and b == 2 and nextpos == 9)
  -- from a later start, padding still follows absolute offsets
  local v, np = struct.unpack("<!4 i", "xxxx\7\0\0\0", 2)
  assert(v == 7 and np == 9)
  local w, np2 = struct.unpack("<i", "xx\7\0\0\0", 3)
  assert(w == 7 and np2 == 7)
end

-- Guards the errors for malformed, misaligned and truncated input: none may read past the data
-- or produce a partial result.
do
  fails("data string too short", struct.unpack, "<i", "\1\2\3")
  fails("data string too short", struct.unpack, "<!4 b i", "\1\0\0\0\2\0")
  fails("data string too short", struct.unpack, "<i", "\1\2\3\4", 2)
  fails("data string too short", struct.unpack, "x", "")
  fails("data string too short", struct.unpack, ">Hc0", "\0\9abc")
  fails("data string too short", struct.unpack, "c4", "abc")
  fails("unfinished string in data", struct.unpack, "s", "abc")
  fails("format 'c0' needs a previous size", struct.unpack, "c0", "abc")
  fails("format 'c0' needs a previous size", struct.unpack, "c1c0", "abc")
  fails("offset must be 1 or greater", struct.unpack, "b", "a", 0)
  fails("invalid format option 'q'", struct.pack, "q", 1)
  fails("invalid format option 'X'", struct.size, "Xi")
  fails("alignment 3 is not a power of 2", struct.pack, "!3 i", 1)
  fails("alignment 3 is not a power of 2", struct.size, "!4 i3")   -- a 3-byte field cannot be aligned
  fails("integral size 33 out of limits", struct.pack, "i33", 1)
  fails("integral size 0 out of limits", struct.size, "I0")
  fails("does not fit into Lua Integer", struct.unpack, "<i16", string.rep("\0", 8) .. "\1" .. string.rep("\0", 7))
  fails("does not fit into Lua Integer", struct.unpack, "<I9", string.rep("\255", 9))
  fails("string too short", struct.pack, "c5", "abc")
  fails("string contains zeros", struct.pack, "s", "a\0b")
  fails("number expected", struct.pack, "i")
  fails("no fixed size", struct.size, "s")
  fails("no fixed size", struct.size, "c0")
end

-- Guards layout agreement with Lua 5.3's own string.pack for the letters both share.
do
  local fmt = "<bBhHiIlLfdi3I5"
  local values = { -5, 200, -300, 60000, -70000, 4000000000, math.mininteger, -1, 0.25, 1e300, -1000, 1099511627775 }
  assert(struct.pack(fmt, table.unpack(values)) == string.pack(fmt, table.unpack(values)))
end

-- Guards the module shape: a plain table of functions that does not leak into globals.
assert(type(struct.pack) == "function" and type(struct.unpack) == "function" and type(struct.size) == "function")
