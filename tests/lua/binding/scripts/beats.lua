-- Beats, 64-bit integers and byte arrays as a script sees them.
local updates, fixed = 0, 0
local function onUpdate(dt) updates = updates + 1 end
UpdateBeat:Add(onUpdate)
FixedUpdateBeat:Add(function() fixed = fixed + 1 end)
test.frames(3)
test.eq(updates, 3, "one update a frame")
test.ok(fixed >= 1, "fixed steps ran")
UpdateBeat:Remove(onUpdate)
test.step()
test.eq(updates, 3, "removed listener stays quiet")

UpdateBeat:Add(function() error("listener broke") end)
test.clearLogs()
test.step()
test.ok(test.logged("listener broke"), "a failing listener is logged")
test.waitUntil(function() return fixed >= 10 end, 5)

local big = int64.new("9223372036854775807")
test.eq(tostring(big + 1), "-9223372036854775808")
test.ok(big > 0 and uint64.new("18446744073709551615") > big)

local bytes = ByteArray.New("abc")
bytes[1] = 65
test.eq(bytes:AsString(), "Abc")
test.eq(#bytes, 3)
test.eq((require "cjson").encode({1, 2}), "[1,2]")
