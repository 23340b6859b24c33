-- proto3 encode/decode against protoc: every scalar type at its limits, implicit presence, packed and
-- unpacked repeated fields, maps, oneofs, proto3 optional, nested and self-referencing messages.
load_schema "t3"
default_options()

-- `t` as a decoded `type` message reads: absent repeated and map fields are empty tables (proto3
-- messages get their defaults filled in), at every level.
local function decoded(tname, t)
    local c = {}
    for k, v in pairs(t) do c[k] = v end
    for name, _, ftype, _, label in pb.fields(tname) do
        local kind = select(3, pb.type(ftype))
        if label ~= "optional" and c[name] == nil then c[name] = {} end
        local v = c[name]
        if kind == "message" and type(v) == "table" then
            if label == "optional" then
                c[name] = decoded(ftype, v)
            else
                local list = {}
                for i, e in ipairs(v) do list[i] = decoded(ftype, e) end
                c[name] = list
            end
        end
    end
    return c
end

-- Encodes `text` with protoc, checks our decode gives `expected` and our encode gives protoc's bytes.
local function check(type, text, expected, canonical)
    local bytes = protoc_encode("t3.proto", type, text)
    same_table(pb.decode(type, bytes), decoded(type, expected), "decode of " .. text)
    if canonical ~= false then
        eq(pb.tohex(pb.encode(type, expected)), pb.tohex(bytes), "encode of " .. text)
    end
    return bytes
end

local zero = { i32 = 0, i64 = 0, u32 = 0, u64 = 0, s32 = 0, s64 = 0, f32 = 0, f64 = 0, sf32 = 0, sf64 = 0,
    fl = 0.0, db = 0.0, b = false, str = "", by = "", kind = "KIND_NONE" }
local function with(fields)
    local t = {}
    for k, v in pairs(zero) do t[k] = v end
    for k, v in pairs(fields) do t[k] = v end
    return t
end

-- Guards against wrong integer widths, signs, zig-zag and wrapping: every type at both limits.
-- uint64/fixed64 above 2^63 wrap to negative Lua integers.
check("t3.Scalars", [[ i32: -2147483648 i64: -9223372036854775808 u32: 4294967295 u64: 18446744073709551615
    s32: -2147483648 s64: -9223372036854775808 f32: 4294967295 f64: 18446744073709551615
    sf32: -2147483648 sf64: -9223372036854775808 fl: 1.5 db: -2.25 b: true str: "h\303\251llo"
    by: "\000\001\377" kind: KIND_NEG ]],
    with { i32 = -2147483648, i64 = math.mininteger, u32 = 4294967295, u64 = -1, s32 = -2147483648,
        s64 = math.mininteger, f32 = 4294967295, f64 = -1, sf32 = -2147483648, sf64 = math.mininteger,
        fl = 1.5, db = -2.25, b = true, str = "h\195\169llo", by = "\0\1\255", kind = "KIND_NEG" })
check("t3.Scalars", [[ i32: 2147483647 i64: 9223372036854775807 u32: 1 u64: 9223372036854775808
    s32: 2147483647 s64: 9223372036854775807 sf32: 2147483647 sf64: 9223372036854775807 ]],
    with { i32 = 2147483647, i64 = math.maxinteger, u32 = 1, u64 = math.mininteger, s32 = 2147483647,
        s64 = math.maxinteger, sf32 = 2147483647, sf64 = math.maxinteger })

-- Guards against proto3 presence mistakes: zero values are left out, decoding fills them in (auto mode),
-- and the fill keeps integer and float kinds apart.
eq(pb.encode("t3.Scalars", zero), "", "zero values are not encoded")
local empty = pb.decode("t3.Scalars", "")
same_table(empty, zero, "decoded zero values")
eq(math.type(empty.i32), "integer")
eq(math.type(empty.fl), "float")
same_table(pb.decode "t3.Scalars", zero, "decode without data")
-- -0.0 is not the zero value on the wire.
eq(pb.tohex(pb.encode("t3.Scalars", { db = -0.0 })), "61 00 00 00 00 00 00 00 80", "negative zero")
pb.option "encode_default_values"
local all = pb.encode("t3.Scalars", zero)
pb.option "no_encode_default_values"
same_table(pb.decode("t3.Scalars", all), zero, "encode_default_values round trip")
assert(select(2, protoc_decode_raw(all):gsub("\n", "")) == 16, "all 16 fields were written")

-- uint64 given as '#' text encodes the same as the wrapped integer.
eq(pb.encode("t3.Scalars", { u64 = "#18446744073709551615" }), pb.encode("t3.Scalars", { u64 = -1 }))

-- Guards against packing mistakes: proto3 packs repeated scalars unless told not to, never strings,
-- and an empty list writes nothing.
local rep = check("t3.Repeated", [[ ints: [1, -1, 300] unpacked: [1, 2] strs: ["a", ""]
    items { i32: 1 } items { } kinds: [KIND_A, KIND_NEG] bigs: [18446744073709551615] floats: [0.5] ]],
    { ints = { 1, -1, 300 }, unpacked = { 1, 2 }, strs = { "a", "" },
        items = { with { i32 = 1 }, zero }, kinds = { "KIND_A", "KIND_NEG" }, bigs = { -1 },
        floats = { 0.5 } })
eq(rep:byte(1), 10, "ints packed")
eq(pb.encode("t3.Repeated", { ints = {}, strs = {} }), "", "empty lists")

-- Decoding accepts both forms whatever the schema says.
local buffer = require "pb.buffer"
local loose = buffer.pack("vvvvvv", 8, 5, 8, 6, 16, 7)      -- ints unpacked, unpacked as given
local tight = buffer.pack("v(vv)v(v)", 10, 5, 6, 18, 7)     -- ints packed, unpacked packed
same_table(pb.decode("t3.Repeated", loose), decoded("t3.Repeated", { ints = { 5, 6 }, unpacked = { 7 } }),
    "unpacked input")
same_table(pb.decode("t3.Repeated", tight), decoded("t3.Repeated", { ints = { 5, 6 }, unpacked = { 7 } }),
    "packed input")
-- Repeated values add to what an earlier occurrence left.
same_table(pb.decode("t3.Repeated", loose .. tight),
    decoded("t3.Repeated", { ints = { 5, 6, 5, 6 }, unpacked = { 7, 7 } }), "append")

-- Guards against map mistakes: keys and values of every kind; entries always carry key and value, as
-- protoc writes them.
check("t3.Maps", [[ counts { key: "a" value: 1 } ]], { counts = { a = 1 } })
check("t3.Maps", [[ counts { key: "" value: 0 } ]], { counts = { [""] = 0 } })
check("t3.Maps", [[ names { key: -9223372036854775808 value: "min" } ]],
    { names = { [math.mininteger] = "min" } })
check("t3.Maps", [[ items { key: "x" value { str: "s" } } ]], { items = { x = with { str = "s" } } })
check("t3.Maps", [[ items { key: "e" } ]], { items = { e = zero } })
check("t3.Maps", [[ flags { key: true value: KIND_B } ]], { flags = { [true] = "KIND_B" } })
-- Several entries: protoc's order is its own, so compare decoded tables both ways.
local many = { counts = { a = 1, b = 2, c = 3, d = 4 }, names = { [1] = "one", [2] = "two" } }
local ours = pb.encode("t3.Maps", many)
local text = protoc_decode("t3.proto", "t3.Maps", ours)
same_table(pb.decode("t3.Maps", protoc_encode("t3.proto", "t3.Maps", text)), decoded("t3.Maps", many),
    "protoc reads our maps")
-- Entries missing their key or value get the zero value; a repeated key keeps the last value.
same_table(pb.decode("t3.Maps", buffer.pack("v(vv)", 10, 16, 7)), decoded("t3.Maps", { counts = { [""] = 7 } }),
    "entry without key")
same_table(pb.decode("t3.Maps", buffer.pack("v(vs)", 10, 10, "k")), decoded("t3.Maps", { counts = { k = 0 } }),
    "entry without value")
same_table(pb.decode("t3.Maps", buffer.pack("v(vsvv)v(vsvv)", 10, 10, "k", 16, 1, 10, 10, "k", 16, 2)),
    decoded("t3.Maps", { counts = { k = 2 } }), "repeated key")
-- encode_order sorts entries by key, so equal tables give equal bytes.
pb.option "encode_order"
eq(pb.tohex(pb.encode("t3.Maps", { counts = { c = 3, a = 1, b = 2 } })),
    pb.tohex(protoc_encode("t3.proto", "t3.Maps",
        [[ counts { key: "a" value: 1 } counts { key: "b" value: 2 } counts { key: "c" value: 3 } ]])),
    "ordered")
pb.option "no_encode_order"

-- Guards against oneof mistakes: members have presence (zero is written), the last member on the
-- wire wins and clears the others, and no zero values are filled in for members.
-- The decoded message names the member that is set under the oneof's name (the key is not a field,
-- so encoding ignores it).
check("t3.Choice", [[ id: "x" num: 5 ]], { id = "x", num = 5, body = "num" })
check("t3.Choice", [[ num: 0 ]], { id = "", num = 0, body = "num" })
check("t3.Choice", [[ msg { } ]], { id = "", msg = zero, body = "msg" })
local both = protoc_encode("t3.proto", "t3.Choice", "num: 5") ..
    protoc_encode("t3.proto", "t3.Choice", 'text: "t"')
same_table(pb.decode("t3.Choice", both), { id = "", text = "t", body = "text" }, "last member wins")
same_table(pb.decode("t3.Choice", both, { num = 1, body = "num", other = true }),
    { id = "", text = "t", body = "text", other = true }, "decoding into a table clears the other members")
-- proto3 optional: presence without a oneof of its own in the script.
check("t3.Choice", [[ maybe: 0 ]], { id = "", maybe = 0 })
eq(pb.decode("t3.Choice", "").maybe, nil, "absent optional stays nil")

-- Guards against nesting mistakes: messages inside messages, including the type itself.
check("t3.Outer", [[ inner { v: 1 back { self { inner { v: 2 } } } } inners { v: 3 } inners { } ]],
    { inner = { v = 1, back = { self = { inner = { v = 2 } } } }, inners = { { v = 3 }, { v = 0 } } })
-- A message that appears twice merges, as protobuf parsers do.
local merged = protoc_encode("t3.proto", "t3.Outer", "inner { v: 1 }") ..
    protoc_encode("t3.proto", "t3.Outer", "inner { back { } }")
same_table(pb.decode("t3.Outer", merged), decoded("t3.Outer", { inner = { v = 1, back = {} } }), "merged message")

-- Encoding ignores keys that are not fields, and accepts numbers given as text or integral floats.
eq(pb.encode("t3.Scalars", { i32 = 7, junk = {}, [1] = 2 }), "\8\7", "unknown keys")
eq(pb.encode("t3.Scalars", { i32 = "0x10" }), "\8\16", "hex text")
eq(pb.encode("t3.Scalars", { i32 = "16" }), "\8\16", "decimal text")
eq(pb.encode("t3.Scalars", { i32 = 16.0 }), "\8\16", "integral float")
eq(pb.encode("t3.Scalars", { kind = 2 }), "\128\1\2", "enum by number")
eq(pb.encode("t3.Scalars", { str = 12 }), "\114\2\49\50", "number as string")
-- Out-of-range values truncate to the field's width, as C++ protobuf's setters would.
eq(pb.encode("t3.Scalars", { i32 = 4294967295 }), pb.encode("t3.Scalars", { i32 = -1 }), "int32 wraps")
eq(pb.encode("t3.Scalars", { u32 = -1 }), pb.encode("t3.Scalars", { u32 = 4294967295 }), "uint32 wraps")
-- Unknown enum numbers survive a round trip as numbers.
same_table(pb.decode("t3.Scalars", pb.encode("t3.Scalars", { kind = 42 })), with { kind = 42 }, "open enum")

-- The data argument may be a slice or a buffer; the result table may be given.
local slice = require "pb.slice"
local bytes = pb.encode("t3.Scalars", { i32 = 3 })
eq(pb.decode("t3.Scalars", slice.new(bytes)).i32, 3, "slice data")
eq(pb.decode("t3.Scalars", buffer.new(bytes)).i32, 3, "buffer data")
local into = { keep = 1 }
eq(pb.decode("t3.Scalars", bytes, into), into, "decode into a given table")
eq(into.keep, 1)
local b = buffer.new("x")
eq(pb.encode("t3.Scalars", { i32 = 3 }, b), b, "encode into a buffer")
eq(b:result(), "x" .. bytes, "encode appends")
