-- StopCoroutine and StopAllCoroutine, and the release of the function handles of stopped and
-- failed routines.
local ran = {}
local function mark(what) return function() ran[what] = true end end

-- Guards StopCoroutine: the stopped routine's function never runs; a handle must be a routine
-- handle; a handle of another module's routine is left alone.
local h = LuaLoadCoroutine.WaitForSeconds(0.1, mark("stopped"))
local other = LuaCoroutine.WaitForSeconds(0.1, mark("other"))
LuaLoadCoroutine.StopCoroutine(h)
LuaLoadCoroutine.StopCoroutine(other)
test.raises(function() LuaLoadCoroutine.StopCoroutine({}) end, "Coroutine expected")
test.raises(function() LuaCoroutine.StopCoroutine(nil) end, "Coroutine expected")
test.frames(5)
test.ok(not ran.stopped, "a stopped routine ran its function")
test.ok(ran.other, "StopCoroutine reached another module's routine")

-- Guards StopAllCoroutine: it stops every routine of its own module and no other.
ran = {}
LuaUpdateCoroutine.WaitForSeconds(0.1, mark("update1"))
LuaUpdateCoroutine.WaitForEndOfFrame(mark("update2"))
LuaCoroutine.WaitForSeconds(0.1, mark("co"))
LuaLoadCoroutine.WaitForSeconds(0.1, mark("load"))
LuaUpdateCoroutine.StopAllCoroutine()
test.frames(5)
test.ok(not ran.update1 and not ran.update2, "StopAllCoroutine left a routine running")
test.ok(ran.co and ran.load, "StopAllCoroutine touched other modules")

-- Guards against leaked function handles: a stopped routine, a failed one and a finished one each
-- let go of their function, so it can be collected.
local weak = setmetatable({}, {__mode = "v"})
do
    local f1, f2, f3 = function() end, function() error("boom in wait") end, function() end
    weak.stopped, weak.failed, weak.finished = f1, f2, f3
    local s = LuaCoroutine.WaitForSeconds(5, f1)
    LuaCoroutine.WaitForSeconds(0, f2)
    LuaLoadCoroutine.WaitForSeconds(0, f3)
    LuaCoroutine.StopCoroutine(s)
end
test.step()
collectgarbage()
collectgarbage()
test.eq(weak.stopped, nil, "the stopped routine kept its function")
test.eq(weak.failed, nil, "the failed routine kept its function")
test.eq(weak.finished, nil, "the finished routine kept its function")
