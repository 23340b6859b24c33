-- Schema loading and queries: pb.load / pb.loadfile results, all-or-nothing loading, pb.types,
-- pb.type, pb.fields, pb.field, pb.enum, pb.typefmt, pb.clear, pb.state, imports and forward references.
local slice = require "pb.slice"
local buffer = require "pb.buffer"

local function read(path)
    local f = assert(io.open(path, "rb"))
    local s = f:read("a")
    f:close()
    return s
end

local t3 = read(PB_DIR .. "/t3.pb")

-- Guards against a wrong success result: true and the count of bytes read.
pb.clear()
local ok, pos = pb.load(t3)
eq(ok, true, "load")
eq(pos, #t3, "load offset")

-- Guards against half-applied or crashing loads: malformed sets give false and an offset within the
-- data, and leave the types loaded before untouched.
for i, bad in ipairs {
    t3:sub(1, #t3 - 3), -- truncated inside a file
    "\10",              -- file field without its length
    "\10\5abc",         -- length past the end
    "\7",               -- field number 0
    "\11",              -- the file field as a group
    "\10\2\16\1",       -- package given as a varint
    "\255\255",         -- unfinished tag
    buffer.pack("v(v(v(vv)))", 10, 34, 18, 24, 0), -- a field numbered 0
} do
    local ok2, pos2 = pb.load(bad)
    eq(ok2, false, "malformed set " .. i)
    assert(math.type(pos2) == "integer" and pos2 >= 0 and pos2 <= #bad, "offset of malformed set " .. i)
end
eq(pb.type "t3.Scalars", ".t3.Scalars", "types survive a failed load")

-- Guards against unreadable files passing silently.
raises(function() pb.loadfile(PB_DIR .. "/missing.pb") end, "missing.pb")
-- loadfile reads the same bytes as load.
eq(select(2, pb.loadfile(PB_DIR .. "/t3.pb")), #t3, "loadfile offset")

-- Guards against wrong type listings: names, basenames and kinds, maps included.
local seen = {}
for name, basename, kind in pb.types() do seen[name] = basename .. ":" .. kind end
eq(seen[".t3.Scalars"], "Scalars:message")
eq(seen[".t3.Kind"], "Kind:enum")
eq(seen[".t3.Maps.CountsEntry"], "CountsEntry:map")
eq(seen[".t3.Outer.Inner"], "Inner:message")

-- Names with and without the leading dot mean the same type; unknown names give nil.
same_table({ pb.type "t3.Outer.Inner" }, { ".t3.Outer.Inner", "Inner", "message" }, "pb.type")
same_table({ pb.type ".t3.Kind" }, { ".t3.Kind", "Kind", "enum" }, "pb.type enum")
eq(pb.type "t3.Nope", nil, "unknown type")
-- Schema queries on a type that is not loaded give nothing (decode and encode still raise).
eq(pb.fields "t3.Nope"(), nil, "pb.fields of an unknown type walks nothing")
eq(select("#", pb.field("t3.Nope", "x")), 0, "pb.field of an unknown type")
eq(select("#", pb.enum("t3.Nope", 1)), 0, "pb.enum of an unknown type")
pb.clear "t3.Nope"
pb.clear("t3.Nope", "x")
raises(function() pb.decode("t3.Nope", "") end, "type 't3.Nope' does not exists")
raises(function() pb.encode("t3.Nope", {}) end, "type 't3.Nope' does not exists")

-- Guards against wrong field information: order, types, labels, oneof names (1-based indexes).
local fields = {}
for name, number, ftype, default, label, oneof, index in pb.fields "t3.Choice" do
    fields[#fields + 1] = table.concat({ name, number, ftype, tostring(default), label, tostring(oneof),
        tostring(index) }, " ")
end
same_table(fields, {
    "id 1 string nil optional nil nil",
    "num 2 int32 nil optional body 1",
    "text 3 string nil optional body 1",
    "msg 4 .t3.Scalars nil optional body 1",
    "maybe 5 int32 nil optional _maybe 2",
}, "pb.fields")
same_table({ pb.field("t3.Repeated", "ints") }, { "ints", 1, "int32", nil, "packed" }, "packed by default")
eq(select(5, pb.field("t3.Repeated", "unpacked")), "repeated", "packed = false")
eq(select(5, pb.field("t3.Repeated", "strs")), "repeated", "strings never pack")
eq(pb.field("t3.Repeated", 4), "items", "field by number")
same_table({ pb.field("t3.Maps", "counts") }, { "counts", 1, ".t3.Maps.CountsEntry", nil, "repeated" }, "map")
eq(pb.field("t3.Repeated", "nope"), nil, "unknown field")

-- Enums: values in declaration order, both directions of pb.enum.
local values = {}
for name, number in pb.fields "t3.Kind" do values[#values + 1] = name .. "=" .. number end
eq(table.concat(values, ","), "KIND_NONE=0,KIND_A=1,KIND_B=2,KIND_NEG=-1", "enum values")
eq(pb.enum("t3.Kind", "KIND_B"), 2)
eq(pb.enum("t3.Kind", -1), "KIND_NEG")
eq(pb.enum("t3.Kind", "NOPE"), nil)
eq(pb.enum("t3.Kind", 7), nil)
same_table({ pb.field("t3.Kind", "KIND_A") }, { "KIND_A", 1 }, "pb.field on an enum")

-- typefmt maps every scalar type name to its pack format (and its descriptor type number) and a format
-- back to a type name; a loaded message type gives "message", a loaded enum "i", anything else "!".
local formats = { double = "F", float = "f", int64 = "I", uint64 = "U", int32 = "i", fixed64 = "X",
    fixed32 = "x", bool = "b", string = "s", bytes = "s", uint32 = "u", enum = "i", sfixed32 = "y",
    sfixed64 = "Y", sint32 = "j", sint64 = "J", message = "s" }
for name, fmt in pairs(formats) do
    local f, number = pb.typefmt(name)
    eq(f, fmt, "typefmt " .. name)
    if name ~= "enum" and name ~= "message" then
        eq(pb.typefmt(fmt), name == "bytes" and "string" or name, "typefmt " .. fmt)
        if name ~= "bytes" then eq(select(2, pb.typefmt(fmt)), number, "type number of " .. fmt) end
    end
end
eq(select(2, pb.typefmt "int32"), 5, "descriptor type number")
eq(pb.typefmt ".t3.Scalars", "message")
eq(pb.typefmt "t3.Kind", "i")
eq(pb.typefmt "nope", "!")
eq(pb.typefmt "z", "!")

-- proto2 details: declared defaults as text, required read as optional, opt-in packing, extensions.
load_schema "t2"
same_table({ pb.field("t2.Defaults", "di") }, { "di", 1, "int32", "777", "optional" }, "proto2 default")
eq(select(5, pb.field("t2.Required", "id")), "optional", "required")
eq(select(5, pb.field("t2.Packing", "tight")), "packed")
eq(select(5, pb.field("t2.Packing", "loose")), "repeated")
same_table({ pb.field("t2.Ext", 100) }, { "tag", 100, "string", nil, "optional" }, "extension field")

-- Guards against pb.clear removing too much or too little.
load_schema "t3"
pb.clear "t3.Scalars"
eq(pb.type "t3.Scalars", nil, "cleared type")
eq(pb.type "t3.Repeated", ".t3.Repeated", "other types stay")
-- A field whose type was cleared decodes as an empty message instead of failing.
same_table(pb.decode("t3.Repeated", "\34\2\8\1").items, { {} }, "cleared field type")
pb.clear()
eq(pb.types()(), nil, "pb.clear() removes all")

-- Guards against states mixing: a new state starts empty, the old one comes back whole.
load_schema "t3"
local old = pb.state(nil)
assert(tostring(old):match "^pb.State: ", "state object")
eq(pb.type "t3.Scalars", nil, "fresh state")
load_schema "t2"
local t2state = pb.state(old)
eq(pb.type "t3.Scalars", ".t3.Scalars", "old state back")
eq(pb.type "t2.Scalars", nil, "other state's types stay there")
eq(pb.state(t2state), old)
eq(pb.type "t2.Scalars", ".t2.Scalars")
pb.state(old)
raises(function() pb.state "bogus" end, "pb.State expected")

-- Imports: --include_imports puts both files in one set.
load_schema "user"
local bytes = pb.encode("imp.user.User", { name = "n", base = { x = 3, level = "HIGH" } })
same_table(pb.decode("imp.user.User", bytes), { name = "n", base = { x = 3, level = "HIGH" } },
    "imported type")

-- Forward references across loads: a type used before it is loaded decodes as an empty message and
-- works fully once its file arrives. The set is split into its files with pb.slice.
local set = slice.new(read(PB_DIR .. "/user.pb"))
local files = {}
while #set > 0 do
    local tag = set:unpack "v"
    eq(tag, 10, "file tag")
    files[#files + 1] = set:unpack "s"
end
eq(#files, 2, "files in the set")
pb.clear()
assert(pb.load(buffer.pack("vs", 10, files[2]))) -- user.proto alone
eq(pb.type "imp.Base", nil, "not loaded yet")
same_table(pb.decode("imp.user.User", bytes), { name = "n", base = {} }, "placeholder type")
assert(pb.load(buffer.pack("vs", 10, files[1]))) -- now base.proto
same_table(pb.decode("imp.user.User", bytes), { name = "n", base = { x = 3, level = "HIGH" } }, "resolved")

-- Guards against crashes on hostile schemas: mutated descriptor sets either fail to load or load into
-- a schema whose every type then encodes and decodes (or fails) cleanly.
math.randomseed(11)
local loaded = 0
for _ = 1, 400 do
    local bytes = { t3:byte(1, -1) }
    for _ = 1, math.random(1, 4) do
        bytes[math.random(#bytes)] = math.random(0, 255)
    end
    pb.clear()
    local mutated = string.char(table.unpack(bytes))
    if pb.load(mutated) then
        loaded = loaded + 1
        for name in pb.types() do
            pcall(pb.decode, name, "\8\1\18\2\8\1\26\0\37\0\0\0\0\41\0\0\0\0\0\0\0\0")
            pcall(pb.encode, name, { i32 = 1, ints = { 1 }, counts = { a = 1 }, inner = {}, kind = "KIND_A" })
            pcall(pb.defaults, name)
        end
    end
end
assert(loaded > 0, "some mutated sets still load")
