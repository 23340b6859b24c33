-- Options and hooks: int64 as numbers / '#' text / '#' hex text, enums as names or values, decode
-- hooks and encode hooks (including ones that fail or try to change the schema), and bad option names.
load_schema "t3"
default_options()

local big = { u64 = -1, i64 = math.mininteger, s64 = 5, u32 = 4294967295, f64 = 4294967296,
    sf64 = -2147483649 }
local bytes = pb.encode("t3.Scalars", big)

-- Guards against losing 64-bit precision or mangling small values in the text modes: values outside
-- int32..uint32 become '#' text, the others stay integers, and the text encodes back to the same bytes.
pb.option "int64_as_string"
local s = pb.decode("t3.Scalars", bytes)
eq(s.u64, "#18446744073709551615")
eq(s.i64, "#-9223372036854775808")
eq(s.f64, "#4294967296")
eq(s.sf64, "#-2147483649")
eq(s.s64, 5)
eq(s.u32, 4294967295)
eq(pb.encode("t3.Scalars", s), bytes, "string mode round trip")
pb.option "int64_as_hexstring"
s = pb.decode("t3.Scalars", bytes)
eq(s.u64, "#0xffffffffffffffff")
eq(s.i64, "#-0x8000000000000000")
eq(s.f64, "#0x100000000")
eq(pb.encode("t3.Scalars", s), bytes, "hex mode round trip")
pb.option "int64_as_number"
same_table(pb.decode("t3.Scalars", bytes).u64, -1, "number mode wraps")

-- '#' text is accepted whatever the mode; text that is not a number is an error.
eq(pb.encode("t3.Scalars", { i64 = "#-0x8000000000000000" }),
    pb.encode("t3.Scalars", { i64 = math.mininteger }))
eq(pb.encode("t3.Scalars", { i64 = "-#0x10" }), pb.encode("t3.Scalars", { i64 = -16 }))
raises(function() pb.encode("t3.Scalars", { i64 = "#12z" }) end, "integer format error: '#12z'")
raises(function() pb.encode("t3.Scalars", { u64 = 2 ^ 63 }) end, "integer format error")

-- Guards against enum options being ignored.
pb.option "enum_as_value"
eq(pb.decode("t3.Scalars", pb.encode("t3.Scalars", { kind = "KIND_NEG" })).kind, -1, "enum_as_value")
eq(pb.decode("t3.Scalars", "").kind, 0, "zero enum as value")
pb.option "enum_as_name"
eq(pb.decode("t3.Scalars", pb.encode("t3.Scalars", { kind = -1 })).kind, "KIND_NEG", "enum_as_name")

-- Guards against hooks running when disabled, not running when enabled, or losing their result.
local calls = 0
eq(pb.hook("t3.Scalars", function(t) calls = calls + 1; t.seen = true end), nil, "no previous hook")
local rep = pb.encode("t3.Repeated", { items = { { i32 = 1 }, { i32 = 2 } } })
pb.decode("t3.Repeated", rep)
eq(calls, 0, "hooks off by default")
pb.option "enable_hooks"
local r = pb.decode("t3.Repeated", rep)
eq(calls, 2, "one call per decoded message")
assert(r.items[1].seen and r.items[2].seen, "hooks see the decoded tables")
-- A hook's non-nil result replaces the message; hooks work on enums too.
pb.hook("t3.Scalars", function(t) return "item" .. t.i32 end)
pb.hook("t3.Kind", function(v) return v == "KIND_A" and "a" or nil end)
same_table(pb.decode("t3.Repeated", pb.encode("t3.Repeated", { items = { { i32 = 7 } }, kinds = { 1, 2 } })),
    { items = { "item7" }, kinds = { "a", "KIND_B" }, ints = {}, unpacked = {}, strs = {}, bigs = {}, floats = {} },
    "hook results")
eq(pb.decode("t3.Scalars", "\8\9"), "item9", "top-level hook result")
-- pb.hook returns the previous hook; nil removes it.
assert(type(pb.hook("t3.Kind", nil)) == "function", "old hook returned")
eq(pb.hook "t3.Kind", nil, "hook removed")

-- Guards against a failing hook leaving the module unusable or the schema marked busy.
pb.hook("t3.Scalars", function() error("hook failed") end)
raises(function() pb.decode("t3.Repeated", rep) end, "hook failed")
pb.hook("t3.Scalars", nil)
assert(pb.loadfile(PB_DIR .. "/t3.pb"), "schema changes allowed again")
-- Changing the schema from inside a hook is refused; switching the state is harmless.
pb.hook("t3.Scalars", function() pb.clear() end)
raises(function() pb.decode("t3.Repeated", rep) end, "can not change types")
pb.hook("t3.Scalars", function() pb.load("") end)
raises(function() pb.decode("t3.Repeated", rep) end, "can not change types")
local old
pb.hook("t3.Scalars", function() old = old or pb.state(nil); collectgarbage() end)
eq(pb.decode("t3.Repeated", rep).items[2].i32, 2, "the decode finishes with the state it started with")
pb.state(old)
pb.hook("t3.Scalars", nil)
pb.option "disable_hooks"

-- Guards against encode hooks being ignored or misapplied: they run before a message or enum value is
-- written, and a nil result keeps the original.
pb.encode_hook("t3.Kind", function(v) if v == "alias" then return "KIND_A" end end)
pb.encode_hook("t3.Scalars", function(v) if type(v) == "number" then return { i32 = v } end end)
raises(function() pb.encode("t3.Scalars", { kind = "alias" }) end, "unknown enum 'alias'")
pb.option "enable_enchooks"
eq(pb.encode("t3.Scalars", { kind = "alias" }), pb.encode("t3.Scalars", { kind = "KIND_A" }), "enum hook")
eq(pb.encode("t3.Repeated", { items = { 5 }, kinds = { "alias", "KIND_B" } }),
    pb.encode("t3.Repeated", { items = { { i32 = 5 } }, kinds = { 1, 2 } }), "hooks on repeated values")
pb.option "disable_enchooks"
pb.encode_hook("t3.Kind", nil)
pb.encode_hook("t3.Scalars", nil)

-- Guards against typos passing silently.
raises(function() pb.option "enum_as_names" end, "invalid option 'enum_as_names'")
eq(pb.option "encode_order", "encode_order", "pb.option returns the name")
pb.option "no_encode_order"
