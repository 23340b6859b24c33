-- pb.io: binary reads and writes of whole files, failures as nil and a message, and a dump that
-- replaces its target in one step.
local pbio = require "pb.io"
local buffer = require "pb.buffer"

local path = PB_DIR .. "/io_test.bin"
local data = "\0\1\2\255\r\n\26" .. ("x"):rep(20000)

-- Guards against text-mode mangling and short reads: bytes come back exactly, arguments concatenated.
eq(pbio.dump(path, data:sub(1, 5), buffer.new(data:sub(6)), 7), true, "dump")
eq(pbio.read(path), data .. "7", "read what was dumped")
-- A second dump replaces the file completely.
eq(pbio.dump(path, "short"), true)
eq(pbio.read(path), "short", "replaced")
-- No temporary file is left beside the target.
local f = io.popen('ls "' .. PB_DIR .. '"')
local listing = f:read("a")
f:close()
eq(select(2, listing:gsub("io_test", "")), 1, "only the target remains")

-- Guards against failures raising or passing silently.
local none, err = pbio.read(PB_DIR .. "/missing/none.bin")
eq(none, nil)
assert(err:find "none.bin", "message names the file")
none, err = pbio.dump(PB_DIR .. "/missing/out.bin", "x")
eq(none, nil)
assert(err:find "out.bin", "dump failure message")
raises(function() pbio.dump(path, {}) end, "string/buffer/slice expected, got table")
eq(pbio.read(path), "short", "a refused dump leaves the file alone")

-- write() goes to standard output; an empty write succeeds without output.
eq(pbio.write(""), true)
os.remove(path)
