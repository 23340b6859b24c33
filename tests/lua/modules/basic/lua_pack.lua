-- Tests of the "lua_pack" module: known byte layouts, round trips at the type limits, repeat counts,
-- the unpack argument order and results (next position first), and short input, which stops
-- unpacking instead of raising. Self-contained: needs only require.
local builtin_pack, builtin_unpack = string.pack, string.unpack
local lpack = require "lua_pack"

local function hex(s)
  return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error containing: " .. pattern)
  assert(string.find(err, pattern, 1, true), "unexpected error: " .. tostring(err))
end

-- Guards the documented choice: requiring the module must not replace Lua 5.3's string.pack and
-- string.unpack, which the scripts use with 5.3 semantics.
do
  assert(string.pack == builtin_pack and string.unpack == builtin_unpack)
  local v, nextpos = string.unpack("<i4", string.pack("<i4", -9))
  assert(v == -9 and nextpos == 5)
  assert(type(lpack.pack) == "function" and type(lpack.unpack) == "function")
end

-- Guards known bytes for every string code and for endianness marks mid-format.
do
  assert(lpack.pack(">h", 500) == "\1\244")
  assert(lpack.pack("<h", 500) == "\244\1")
  assert(lpack.pack("z", "ab") == "ab\0")
  assert(lpack.pack("p", "abc") == "\3abc")
  assert(lpack.pack(">P", "abc") == "\0\3abc")
  assert(lpack.pack("<P", "abc") == "\3\0abc")
  assert(lpack.pack("<a", "ab") == "\2\0\0\0\0\0\0\0ab")
  assert(lpack.pack("A", "ab") == "ab")
  assert(hex(lpack.pack(">i<i", 1, 1)) == "0000000101000000")
  assert(hex(lpack.pack(">d", -2.5)) == "c004000000000000")
  assert(hex(lpack.pack(">n", 1.0)) == "3ff0000000000000")
  assert(hex(lpack.pack(">f", 1.0)) == "3f800000")
  assert(lpack.pack("=i", 7) == string.pack("=i4", 7))
  assert(lpack.pack("") == "")
end

-- Guards unpack's argument order (data first) and its results: the next position, then the values.
do
  local nextpos, v = lpack.unpack("\1\244", ">h")
  assert(nextpos == 3 and v == 500)
  local s = lpack.pack(">Pz b", "name", "tail", 7)
  local p, a, b, c = lpack.unpack(s, ">Pzb")
  assert(p == #s + 1 and a == "name" and b == "tail" and c == 7)
  -- init continues where an earlier call stopped
  local p1, first = lpack.unpack(s, ">P")
  local p2, second = lpack.unpack(s, "z", p1)
  assert(first == "name" and second == "tail" and p2 == p1 + 5)
end

-- Guards integral and float round trips at the limits of every numeric code, both byte orders.
do
  local cases = {
    { "c", -128 }, { "c", 127 }, { "C", 0 }, { "C", 255 }, { "b", 0 }, { "b", 255 },
    { "h", -32768 }, { "h", 32767 }, { "s", -32768 }, { "H", 65535 }, { "S", 65535 },
    { "i", -2147483648 }, { "i", 2147483647 }, { "I", 0 }, { "I", 4294967295 },
    { "l", math.mininteger }, { "l", math.maxinteger }, { "L", -1 }, { "L", math.maxinteger },
  }
  for _, endian in ipairs({ "<", ">" }) do
    for _, c in ipairs(cases) do
      local fmt = endian .. c[1]
      local s = lpack.pack(fmt, c[2])
      local nextpos, v = lpack.unpack(s, fmt)
      assert(v == c[2] and math.type(v) == "integer", fmt .. " gave " .. tostring(v))
      assert(nextpos == #s + 1, fmt .. " next position")
    end
    for _, d in ipairs({ 0.0, 1.5, -1e300, 4.9406564584124654e-324, math.huge, -math.huge }) do
      for _, code in ipairs({ "d", "n" }) do
        local _, v = lpack.unpack(lpack.pack(endian .. code, d), endian .. code)
        assert(v == d and math.type(v) == "float", code .. " " .. d)
      end
    end
    local _, f = lpack.unpack(lpack.pack(endian .. "f", 0.5), endian .. "f")
    assert(f == 0.5)
  end
  -- packing is the same for signed and unsigned codes; unpacking decides
  local _, signed, unsigned = lpack.unpack(lpack.pack("bb", 255, 255), "cC")
  assert(signed == -1 and unsigned == 255)
  assert(lpack.pack("<i", 3.9) == lpack.pack("<i", 3))          -- numbers truncate like a C cast
  assert(lpack.pack("<H", 65536) == "\0\0")                       -- and wrap to the field's width
end

-- Guards repeat counts: a count repeats the code for pack and unpack alike, except that unpack's
-- "A" count is the string's length.
do
  local s = lpack.pack(">h3", 1, -2, 3)
  assert(#s == 6)
  local nextpos, a, b, c = lpack.unpack(s, ">h3")
  assert(nextpos == 7 and a == 1 and b == -2 and c == 3)
  assert(lpack.pack("A2", "ab", "cd") == "abcd")
  assert(lpack.pack("z2", "x", "y") == "x\0y\0")
  local p, word, rest = lpack.unpack("hello world", "A5A")
  assert(p == 7 and word == "hello" and rest == " ")
  local p0, empty = lpack.unpack("abc", "A0")
  assert(p0 == 1 and empty == "")
  assert(select("#", lpack.unpack("\1\2\3", "b0")) == 1)
  local bytes = {}
  for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end
  local all = table.concat(bytes)
  local pa, back = lpack.unpack(lpack.pack(">a", all), ">a")
  assert(back == all and pa == 8 + 256 + 1)
end

-- Guards short input: unpacking stops before the first item that does not fit whole, returns only
-- what was read, and reports the position where the unread item starts, without an error.
do
  assert(select("#", lpack.unpack("\1", ">h")) == 1)
  assert(lpack.unpack("\1", ">h") == 1)
  local nextpos, v = lpack.unpack("\0\1\2", ">hh")
  assert(nextpos == 3 and v == 1 and select("#", lpack.unpack("\0\1\2", ">hh")) == 2)
  assert(select("#", lpack.unpack("\0\5abc", ">P")) == 1 and lpack.unpack("\0\5abc", ">P") == 1)
  assert(select("#", lpack.unpack("\9ab", "p")) == 1)
  assert(select("#", lpack.unpack("\3\0\0\0\0\0\0", "<a")) == 1)
  assert(select("#", lpack.unpack("abc", "z")) == 1)               -- no terminator: not a whole item
  assert(select("#", lpack.unpack("abc", "A4")) == 1)
  local p, x, y = lpack.unpack("\7\8", "b3")
  assert(p == 3 and x == 7 and y == 8)
  -- beyond the end: nothing but the position
  local far = table.pack(lpack.unpack("ab", "b", 5))
  assert(far.n == 1 and far[1] == 5)
  local atEnd = table.pack(lpack.unpack("ab", "b", 3))
  assert(atEnd.n == 1 and atEnd[1] == 3)
end

-- Guards rejected input: unknown codes, lengths that do not fit their prefix (which would corrupt
-- every later field), zeros inside "z" strings, bad offsets and missing values.
do
  fails("bad code 'q'", lpack.pack, "q", 1)
  fails("bad code 'q'", lpack.unpack, "abc", "q")
  fails("string too long for its length prefix", lpack.pack, "p", string.rep("x", 256))
  fails("string too long for its length prefix", lpack.pack, "P", string.rep("x", 65536))
  assert(#lpack.pack("p", string.rep("x", 255)) == 256)
  fails("string contains zeros", lpack.pack, "z", "a\0b")
  fails("offset must be 1 or greater", lpack.unpack, "abc", "b", 0)
  fails("number expected", lpack.pack, "i")
  fails("string expected", lpack.pack, "A", {})
  fails("no integer representation", lpack.pack, "i", 0 / 0)
end

-- Guards the separators scripts written for the library put in formats: commas (and spaces) between
-- codes, after an endianness mark or after a repeat count are ignored by pack and unpack alike, and
-- a comma is not taken for a repeat count.
do
  assert(lpack.pack(">h,i", 1, 2) == lpack.pack(">hi", 1, 2))
  assert(lpack.pack(">, h2 ,, z", 3, 4, "x") == lpack.pack(">h2z", 3, 4, "x"))
  assert(lpack.pack(",") == "" and lpack.pack(", ,") == "")
  local s = lpack.pack(">b,P,d", 9, "ab", 0.25)
  local p, b, str, d = lpack.unpack(s, ">b,P,d")
  assert(p == #s + 1 and b == 9 and str == "ab" and d == 0.25)
  local p2, x, y, z = lpack.unpack("\1\2\3", "b2,b")
  assert(p2 == 4 and x == 1 and y == 2 and z == 3)
  local p3, word = lpack.unpack("hello", "A3,")
  assert(p3 == 4 and word == "hel")
  fails("bad code ';'", lpack.pack, "h;h", 1, 2)
end
