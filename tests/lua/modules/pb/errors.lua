-- Malformed input: every kind of broken wire data and every kind of wrong script value gives the
-- library's error text (with the 1-based offset) instead of a crash, and leaves the module usable.
load_schema "t3"
default_options()
local buffer = require "pb.buffer"

-- Guards against crashes and silent acceptance of broken wire data.
for _, case in ipairs {
    { "\8", "invalid varint value at offset 2" },
    { "\8" .. ("\255"):rep(10) .. "\1", "invalid varint value at offset 2" },
    { "\114\5ab", "un-finished bytes (len 5 at offset 2)" },
    { "\114\255\255\255\255\15", "un-finished bytes" },
    { "\112\1", "type mismatch for field 'str' at offset 2, bytes expected for type string, got varint" },
    { "\13\1\2\3\4", "type mismatch for field 'i32' at offset 2, varint expected for type int32, got 32bit" },
    { "\12", "type mismatch for field 'i32' at offset 2, varint expected for type int32, got gend" },
    { "\0", "invalid tag 0 at offset 1" },
    { "\159\6\1", "invalid wiretype 7 at offset 3" },
    { "\164\1", "unmatched group 20 at offset 3" },
    { "\163\1\8\1", "unmatched group 20 at offset 3" },
    { "\163\1\172\1", "unmatched group 20 at offset 5" },
    { "\61\1\2", "invalid fixed32 value at offset 2" },
    { "\65\1\2\3\4", "invalid fixed64 value at offset 2" },
} do
    raises(function() pb.decode("t3.Scalars", case[1]) end, case[2], "decode of " .. pb.tohex(case[1]))
end
-- The same faults inside nested data report absolute offsets.
raises(function() pb.decode("t3.Repeated", "\10\2\255\255") end, "invalid varint value at offset 3")
raises(function() pb.decode("t3.Repeated", "\34\3\8\1\8") end, "invalid varint value at offset 6")
raises(function() pb.decode("t3.Maps", "\10\3\10\5x") end, "un-finished bytes (len 5 at offset 4)")
raises(function() pb.decode("t3.Maps", "\10\2\16\1\10\2\8\1") end,
    "type mismatch for field 'key' at offset 8, bytes expected for type string, got varint")

-- Guards against bad arguments crashing or passing.
raises(function() pb.decode("t3.Nope", "") end, "type 't3.Nope' does not exists")
raises(function() pb.encode("t3.Nope", {}) end,
    "bad argument #1 to 'encode' (type 't3.Nope' does not exists)")
raises(function() pb.decode("t3.Scalars", 123) end, "string/buffer/slice expected, got number")
raises(function() pb.decode("t3.Scalars", "", 5) end, "table expected")
raises(function() pb.encode("t3.Scalars", "x") end, "table expected")
raises(function() pb.encode("t3.Scalars", {}, {}) end, "pb.Buffer expected")

-- Guards against wrong values being encoded as something else.
for _, case in ipairs {
    { "t3.Scalars", { i32 = "abc" }, "integer format error: 'abc'" },
    { "t3.Scalars", { i32 = 1.5 }, "integer format error: '1.5'" },
    { "t3.Scalars", { i32 = {} }, "number expected for field 'i32', got table" },
    { "t3.Scalars", { fl = "x" }, "number expected for field 'fl', got string" },
    { "t3.Scalars", { str = {} }, "string expected for field 'str', got table" },
    { "t3.Scalars", { kind = "NOPE" }, "can not encode unknown enum 'NOPE' at field 'kind'" },
    { "t3.Scalars", { kind = true }, "number/string expected for field 'kind', got boolean" },
    { "t3.Repeated", { ints = 5 }, "table expected for field 'ints', got number" },
    { "t3.Repeated", { ints = { 1, "x" } }, "integer format error: 'x'" },
    { "t3.Repeated", { items = { 1 } }, "table expected for field 'items', got number" },
    { "t3.Maps", { counts = { a = "b" } }, "integer format error: 'b'" },
    { "t3.Maps", { counts = "x" }, "table expected for field 'counts', got string" },
    { "t3.Maps", { names = { x = "y" } }, "integer format error: 'x'" },
    { "t3.Choice", { msg = 3 }, "table expected for field 'msg', got number" },
} do
    raises(function() pb.encode(case[1], case[2]) end, case[3], "encode of " .. dump(case[2]))
end

-- A failed encode into a buffer leaves the buffer as it was.
local b = buffer.new("keep")
raises(function() pb.encode("t3.Scalars", { i32 = 1, str = {} }, b) end, "string expected")
eq(b:result(), "keep", "buffer untouched")

-- Guards against crashes on arbitrary bytes: random data decodes or fails cleanly for every type.
math.randomseed(7)
local types = { "t3.Scalars", "t3.Repeated", "t3.Maps", "t3.Choice", "t3.Outer" }
local decoded, failed = 0, 0
for i = 1, 3000 do
    local n = math.random(0, 40)
    local bytes = {}
    for j = 1, n do bytes[j] = string.char(math.random(0, 255)) end
    local ok = pcall(pb.decode, types[i % #types + 1], table.concat(bytes))
    if ok then decoded = decoded + 1 else failed = failed + 1 end
end
assert(decoded > 0 and failed > 0, "random data exercised both outcomes")

-- After all of that the module still works.
same_table(pb.decode("t3.Choice", pb.encode("t3.Choice", { id = "ok", num = 1 })),
    { id = "ok", num = 1, body = "num" }, "alive")
