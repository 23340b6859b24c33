-- proto2 encode/decode against protoc: explicit presence, declared defaults and the default options,
-- opt-in packing, unknown fields and groups skipped, extensions, required fields, deep and cyclic data.
load_schema "t2"
default_options()
local buffer = require "pb.buffer"

local function check(type, text, expected)
    local bytes = protoc_encode("t2.proto", type, text)
    same_table(pb.decode(type, bytes), expected, "decode of " .. text)
    eq(pb.tohex(pb.encode(type, expected)), pb.tohex(bytes), "encode of " .. text)
    return bytes
end

-- Guards against proto2 presence mistakes: a present zero value is written; nothing is filled in.
check("t2.Scalars", [[ i32: 0 str: "" b: false color: RED ]], { i32 = 0, str = "", b = false, color = "RED" })
check("t2.Scalars", [[ i64: -1 u64: 18446744073709551615 fl: 0.1 db: 1e300 by: "\377" ]],
    { i64 = -1, u64 = -1, fl = string.unpack("f", string.pack("f", 0.1)), db = 1e300, by = "\255" })
same_table(pb.decode("t2.Scalars", ""), {}, "no defaults filled for proto2")

-- Guards against wrong declared defaults: every kind, including the 64-bit limits and inf.
local defaults = { di = 777, dbool = true, dstr = "foo", dfl = 0.125, dcolor = "GREEN", dbytes = "a\1\255",
    di64 = math.mininteger, du64 = -1, ddb = math.huge }
same_table(pb.defaults "t2.Defaults", defaults, "default table")
-- use_default_values copies them into decoded messages, leaving present values alone.
pb.option "use_default_values"
local d = pb.decode("t2.Defaults", protoc_encode("t2.proto", "t2.Defaults", "di: 1 plain: 2"))
local expect = {}
for k, v in pairs(defaults) do expect[k] = v end
expect.di, expect.plain = 1, 2
expect.list = {} -- absent repeated fields are empty lists when defaults are copied in
same_table(d, expect, "use_default_values")
-- use_default_metatable leaves the table sparse and answers through the default table.
pb.option "use_default_metatable"
d = pb.decode("t2.Defaults", "")
eq(rawget(d, "di"), nil, "metatable mode stays sparse")
eq(d.di, 777, "metatable mode answers defaults")
eq(getmetatable(d), pb.defaults "t2.Defaults", "the default table is the metatable")
-- no_default_values fills nothing, even for proto3.
pb.option "no_default_values"
same_table(pb.decode("t2.Defaults", ""), {}, "no_default_values")
load_schema "t3"
same_table(pb.decode("t3.Choice", ""), {}, "no_default_values for proto3")
load_schema "t2"
pb.option "auto_default_values"

-- Guards against stale default tables: enum_as_value changes the generated table.
pb.option "enum_as_value"
eq(pb.defaults("t2.Defaults").dcolor, 2, "regenerated after an option change")
pb.option "enum_as_name"
-- A table set with pb.defaults replaces the generated one until cleared with nil.
pb.option "use_default_values"
local mine = { di = 5 }
pb.defaults("t2.Defaults", mine)
eq(pb.defaults "t2.Defaults", mine, "user default table")
same_table(pb.decode("t2.Defaults", ""), { di = 5, list = {} }, "user defaults copied")
eq(pb.defaults("t2.Defaults", nil), mine, "clearing returns the old table")
eq(pb.decode("t2.Defaults", "").di, 777, "generated defaults again")
pb.option "auto_default_values"

-- decode_default_array and decode_default_message: absent lists become empty tables and absent
-- messages default tables; a type containing itself stops after one default level.
pb.option "decode_default_array"
pb.option "decode_default_message"
same_table(pb.decode("t2.Defaults", ""), { sub = {}, list = {} }, "default array and message")
local tree = pb.decode("t2.Tree", "")
same_table(tree, { children = {}, left = { children = {} } }, "self-referencing default message")
pb.option "no_decode_default_array"
pb.option "no_decode_default_message"
-- "*array" and "*map" name metatables for decoded lists and maps.
local mt = {}
pb.defaults("*array", mt)
eq(getmetatable(pb.decode("t2.Packing", "\8\1").loose), mt, "*array metatable")
pb.defaults("*array", nil)
eq(getmetatable(pb.decode("t2.Packing", "\8\1").loose), nil, "*array cleared")

-- Guards against packing mistakes: proto2 packs only what asks for it.
local bytes = check("t2.Packing", [[ loose: [1, 2] tight: [1, 2] ztight: [-1, 1] dtight: [0.5] names: ["x"]
    colors: [BLUE, RED] ]],
    { loose = { 1, 2 }, tight = { 1, 2 }, ztight = { -1, 1 }, dtight = { 0.5 }, names = { "x" },
        colors = { "BLUE", "RED" } })
eq(pb.tohex(bytes:sub(1, 4)), "08 01 08 02", "loose is not packed")

-- Guards against unknown data breaking the decode: fields, nested groups, packed and fixed values
-- unknown to the schema are skipped; a known group field is skipped too.
local new = protoc_encode("t2.proto", "t2.New", [[ a: 1 b: "x" c: [1, 2] d { a: 2 } G { x: 3 H { y: "z" } }
    e: 1.5 f: [1, 2, 3] ]])
same_table(pb.decode("t2.Old", new), { a = 1 }, "unknown fields skipped")
same_table(pb.decode("t2.New", new),
    { a = 1, b = "x", c = { 1, 2 }, d = { a = 2 }, e = 1.5, f = { 1, 2, 3 } },
    "groups skipped")
eq(pb.encode("t2.New", { a = 1, G = { x = 3 } }), "\8\1", "groups are not encoded")

-- Extensions are fields of the extended message.
check("t2.Ext", [[ base: 1 [t2.tag]: "x" ]], { base = 1, tag = "x" })
-- Required fields are not enforced in either direction.
check("t2.Required", [[ x: 1 ]], { x = 1 })

-- Guards against runaway recursion: deep but legal nesting works; past the limit, and for a table that
-- contains itself, a script error is raised instead of a crash.
local deep = {}
local node = deep
for i = 1, 90 do
    node.left = { name = tostring(i) }
    node = node.left
end
same_table(pb.decode("t2.Tree", pb.encode("t2.Tree", deep)), deep, "90 levels")
local cyclic = { name = "loop" }
cyclic.left = cyclic
raises(function() pb.encode("t2.Tree", cyclic) end, "nesting too deep")
local nested = ""
for _ = 1, 120 do nested = buffer.pack("vs", 26, nested) end
raises(function() pb.decode("t2.Tree", nested) end, "nesting too deep")
