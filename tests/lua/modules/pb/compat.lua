-- What scripts written for the public library rely on: empty lists for absent proto3 repeated and map
-- fields, the oneof name key, the '#' length idiom, clearing one field, queries on types that are not
-- loaded, malformed input, extensions loaded before their target, enum aliases, an empty packed
-- list, type-driven pb.pack / pb.unpack, pb.unsafe and pb.State:setdefault.
local buffer = require "pb.buffer"
local slice = require "pb.slice"

local function read(path)
    local f = assert(io.open(path, "rb"))
    local s = f:read("a")
    f:close()
    return s
end

load_schema "t3"
assert(pb.loadfile(PB_DIR .. "/t2.pb"))
assert(pb.loadfile(PB_DIR .. "/compat.pb"))
default_options()

-- Guards against `#msg.list` raising on a proto3 message without the list: under the default options
-- absent repeated and map fields decode to empty tables, each its own; proto2 messages keep them nil.
local r = pb.decode("t3.Repeated", "")
for _, name in ipairs { "ints", "unpacked", "strs", "items", "kinds", "bigs", "floats" } do
    eq(type(r[name]), "table", "empty list " .. name)
    eq(#r[name], 0, "empty list " .. name)
end
assert(r.ints ~= r.strs, "every absent list is a table of its own")
local m = pb.decode("t3.Maps", "")
same_table(m, { counts = {}, names = {}, items = {}, flags = {} }, "empty maps")
same_table(pb.decode("t3.Outer", "\10\0").inner, { v = 0, back = nil }, "nested proto3 message")
eq(#pb.decode("t3.Outer", "").inners, 0, "absent repeated message field")
-- Present lists are kept, and lists of a table decoded into stay.
same_table(pb.decode("t3.Repeated", pb.encode("t3.Repeated", { ints = { 3 } })).ints, { 3 }, "present list")
local into = { strs = { "kept" } }
pb.decode("t3.Repeated", "", into)
same_table(into.strs, { "kept" }, "a list of the given table stays")
eq(pb.decode("t2.Packing", "").tight, nil, "proto2: absent lists stay nil")
-- The *array / *map metatables go on the empty tables too; no_default_values turns them off.
local arrayMeta, mapMeta = {}, {}
pb.defaults("*array", arrayMeta)
pb.defaults("*map", mapMeta)
eq(getmetatable(pb.decode("t3.Repeated", "").ints), arrayMeta, "array metatable on an empty list")
eq(getmetatable(pb.decode("t3.Maps", "").counts), mapMeta, "map metatable on an empty map")
pb.defaults("*array", nil)
pb.defaults("*map", nil)
pb.option "no_default_values"
eq(pb.decode("t3.Repeated", "").ints, nil, "no_default_values leaves lists out")
pb.option "decode_default_array"
eq(#pb.decode("t2.Packing", "").tight, 0, "decode_default_array gives proto2 empty lists")
default_options()
pb.option "use_default_values"
eq(#pb.decode("t2.Packing", "").tight, 0, "use_default_values gives proto2 empty lists")
default_options()

-- Guards against scripts not finding which oneof member is set: the oneof's name holds the member's
-- name; the last member on the wire wins; a proto3 optional field's synthetic oneof adds no key.
local c = pb.decode("t3.Choice", pb.encode("t3.Choice", { text = "hi" }))
eq(c.body, "text", "oneof key")
eq(c.text, "hi")
c = pb.decode("t3.Choice", pb.encode("t3.Choice", { num = 1 }) .. pb.encode("t3.Choice", { msg = {} }))
eq(c.body, "msg", "the last member names itself")
eq(c.num, nil, "other member cleared")
c = pb.decode("t3.Choice", pb.encode("t3.Choice", { maybe = 3 }))
eq(c.maybe, 3)
eq(c._maybe, nil, "no key for a proto3 optional field")
eq(c.body, nil, "no key when no member is set")
-- The key is not a field, so the decoded table encodes back to the same bytes.
local wire = pb.encode("t3.Choice", { id = "a", num = 7 })
eq(pb.encode("t3.Choice", pb.decode("t3.Choice", wire)), wire, "round trip with the oneof key")

-- Guards against the length idiom being off by one: the offset is the buffer length taken before
-- the message was encoded.
local b = buffer.new()
b:pack("v", 1 << 3 | 2)
local n = #b
pb.encode("t2.Scalars", { i32 = 150, str = "x" }, b)
b:pack("#", n)
local s = slice.new(b:result())
eq(s:unpack "v", 10, "tag first")
same_table(pb.decode("t2.Scalars", s:unpack "s"), { i32 = 150, str = "x" }, "length-delimited message")
eq(#s, 0, "nothing after it")
local payload = pb.encode("t2.Scalars", { i32 = 150, str = "x" })
eq(b:result(), "\10" .. string.char(#payload) .. payload, "tag, length, message")
eq(pb.tohex(buffer.new():pack("v", 10):pack("#", 1):result()), "0A 00", "empty message")

-- Guards against pb.clear(type, field) dropping the whole type: only that field goes, by name or by
-- number; its bytes are then unknown and skipped.
load_schema "t2"
assert(pb.loadfile(PB_DIR .. "/compat.pb"))
local bytes = pb.encode("compat.Flat", { a = 1, b = "x", c = { 2 } })
pb.clear("compat.Flat", "b")
eq(pb.type "compat.Flat", ".compat.Flat", "the type stays")
eq(pb.field("compat.Flat", "b"), nil, "the field is gone")
eq(pb.field("compat.Flat", "a"), "a", "other fields stay")
same_table(pb.decode("compat.Flat", bytes), { a = 1, c = { 2 } }, "the cleared field is skipped")
pb.clear("compat.Flat", 3)
same_table(pb.decode("compat.Flat", bytes), { a = 1 }, "cleared by number")
eq(pb.encode("compat.Flat", { a = 1, b = "x", c = { 2 } }), "\8\1", "encoding ignores cleared fields")
pb.clear("compat.Flat", "nope")
pb.clear("compat.Flat", 99)
eq(pb.field("compat.Flat", "a"), "a", "clearing an unknown field changes nothing")
pb.clear "compat.Flat"
eq(pb.type "compat.Flat", nil, "pb.clear(type) still drops the type")

-- Guards against raising where the library answers nil: queries on types that are not loaded.
local count = 0
for _ in pb.fields "nope.Type" do count = count + 1 end
eq(count, 0, "pb.fields of an unknown type")
eq(pb.field("nope.Type", 1), nil)
eq(pb.enum("nope.Type", "X"), nil)
raises(function() pb.decode("nope.Type", "") end, "type 'nope.Type' does not exists")
raises(function() pb.encode("nope.Type", {}) end, "type 'nope.Type' does not exists")

-- Guards against malformed or truncated messages passing or crashing: each gives the library's
-- error text with its 1-based offset; the depth cap holds.
load_schema "t2"
for _, case in ipairs {
    { "\8", "invalid varint value at offset 2" },                 -- tag without its value
    { "\8\255\255", "invalid varint value at offset 2" },         -- value cut inside the varint
    { "\114\5ab", "un-finished bytes (len 5 at offset 2)" },      -- string longer than the data
    { "\93\1\2", "invalid fixed32 value at offset 2" },           -- float cut short
    { "\97\1", "invalid fixed64 value at offset 2" },             -- double cut short
    { "\255", "invalid varint value at offset 1" },               -- tag cut short
    { "\128\0", "invalid tag 0 at offset 1" },                   -- field 0 in two bytes
    { "\151\3", "invalid wiretype 7 at offset 3" },              -- unknown field of wire type 7
    { "\10\1\1", "type mismatch for field 'i32' at offset 2, varint expected for type int32, got bytes" },
} do
    raises(function() pb.decode("t2.Scalars", case[1]) end, case[2], pb.tohex(case[1]))
end
same_table(pb.decode("t2.Scalars", "\136\0\1"), { i32 = 1 }, "a tag in more bytes than it needs")
local deep = ""
for _ = 1, 120 do deep = pb.pack("vs", 3 << 3 | 2, deep) end
raises(function() pb.decode("t2.Tree", deep) end, "message nesting too deep (more than 100 levels)")
-- pb.load: true and the size, or false and the bytes read before the unreadable value.
local set = read(PB_DIR .. "/t2.pb")
same_table({ pb.load(set) }, { true, #set }, "load result")
same_table({ pb.load "\10\5abc" }, { false, 1 }, "a file longer than the data: its tag read")
same_table({ pb.load "\10" }, { false, 1 }, "a file without its length: the tag read")
local ok, pos = pb.load(set:sub(1, 100))
eq(ok, false, "truncated set")
assert(pos > 0 and pos <= 100, "a truncated set reports how far it got: " .. pos)

-- Guards against an extension being lost when its target is loaded after it.
pb.clear()
local files = {}
s = slice.new(read(PB_DIR .. "/ext_first.pb"))
while #s > 0 do
    eq(s:unpack "v", 10, "FileDescriptorSet.file")
    local file = s:unpack "s"
    files[#files + 1] = file
end
eq(#files, 2, "the import comes first")
assert(pb.load(pb.pack("vs", 10, files[2])), "the extension alone")
eq(pb.type "ext.Target", nil, "the target is not loaded yet")
assert(pb.load(pb.pack("vs", 10, files[1])), "then its target")
eq(pb.field("ext.Target", "extra"), "extra", "the extension is a field of its target")
same_table(pb.decode("ext.Target", pb.encode("ext.Target", { id = 1, extra = "e" })), { id = 1, extra = "e" },
    "extension round trip")
assert(pb.load(pb.pack("vs", 10, files[1])), "loading the target again")
eq(pb.field("ext.Target", "extra"), "extra", "keeps the extension")

-- Guards against a different alias name than scripts see: a number shared by aliases decodes to the
-- alias declared last; every alias name encodes.
assert(pb.loadfile(PB_DIR .. "/compat.pb"))
eq(pb.decode("compat.Aliased", pb.encode("compat.Aliased", { a = "FIRST" })).a, "SECOND", "alias decodes")
eq(pb.enum("compat.Alias", 1), "SECOND")
eq(pb.enum("compat.Alias", "FIRST"), 1)
eq(pb.encode("compat.Aliased", { a = "SECOND" }), pb.encode("compat.Aliased", { a = "FIRST" }))
eq(pb.decode("compat.Aliased", "\8\2").a, "OTHER")
eq(pb.defaults "compat.Aliased".b, "SECOND", "a defaulted alias reads as decoding gives it")

-- Guards against an empty proto2 packed list: left out normally, written as an empty value with
-- encode_default_values; decoding that empty value gives an empty list.
eq(pb.encode("compat.Packed", { vals = {} }), "", "empty packed list left out")
pb.option "encode_default_values"
eq(pb.tohex(pb.encode("compat.Packed", { vals = {}, n = 0 })), "0A 00 10 00", "written with default values")
pb.option "no_encode_default_values"
same_table(pb.decode("compat.Packed", "\10\0"), { vals = {} }, "an empty packed value decodes to {}")
same_table(pb.decode("compat.Packed", "\10\0\10\2\1\2"), { vals = { 1, 2 } }, "then values add to it")

-- Guards against pb.pack / pb.unpack losing either form: a loaded message type name gives the
-- flattened form (values in field-number order), anything else is a format string.
eq(pb.pack("compat.Flat", 1, "x", { 2, 3 }), pb.encode("compat.Flat", { a = 1, b = "x", c = { 2, 3 } }),
    "pack by type")
eq(pb.pack("compat.Flat", nil, "x"), pb.encode("compat.Flat", { b = "x" }), "nil leaves a field out")
eq(pb.pack("compat.Flat", 1, nil, nil, { a = 2 }), pb.encode("compat.Flat", { a = 1, d = { a = 2 } }),
    "message values")
local a, bb, cc, d = pb.unpack(pb.encode("compat.Flat", { a = 5, c = { 6 }, d = { b = "in" } }), "compat.Flat")
eq(a, 5) eq(bb, nil) same_table(cc, { 6 }) same_table(d, { b = "in" })
eq(select("#", pb.unpack("", "compat.Flat")), 4, "one value per field")
eq(pb.pack("vs", 1, "ab"), "\1\2ab", "format form")
same_table({ pb.unpack("\1\2ab", "vs") }, { 1, "ab" }, "format form")
raises(function() pb.pack("compat.Nope", 1) end, "invalid formater")

-- Guards against pb.unsafe missing: decode of the first `len` bytes of a string, buffer or slice
-- (raw pointers are refused: PbScriptTest.cpp checks that, scripts cannot make one).
local unsafe = require "pb.unsafe"
eq(pb.unsafe, unsafe, "pb.unsafe is the module")
local two = pb.encode("compat.Flat", { a = 1 }) .. "\255\255"
same_table(unsafe.decode("compat.Flat", two, 2), { a = 1 }, "first bytes only")
same_table(unsafe.decode("compat.Flat", buffer.new(two), 2), { a = 1 }, "from a buffer")
raises(function() unsafe.decode("compat.Flat", two) end, "invalid varint")
raises(function() unsafe.decode("compat.Flat", two, 5) end, "length out of range")
raises(function() unsafe.decode("compat.Flat", two, -1) end, "length out of range")

-- Guards against pb.State:setdefault missing: it makes the state current and returns the previous.
local first = pb.state()
eq(type(first.setdefault), "function", "a method of pb.State")
local fresh = pb.state(nil)
eq(fresh, first)
assert(pb.type "compat.Flat" == nil, "a fresh state is empty")
local second = pb.state()
eq(first:setdefault(), second, "returns the state it replaced")
eq(pb.state(), first, "is current")
eq(pb.type "compat.Flat", ".compat.Flat", "with its types")
