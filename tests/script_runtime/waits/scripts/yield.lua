-- Yield on enumerators, routine handles, asynchronous operations and plain values, and
-- WrapLuaCoroutine.
local log = {}
local function note(what) return function() log[#log + 1] = what .. "@" .. rt.frame() end end

-- Guards the wrapped-function protocol: true waits one frame, false ends; three calls in three
-- consecutive frames (the first inside the Yield call), then the done function once.
local calls = 0
local start = rt.frame()
local en = LuaCoroutine.WrapLuaCoroutine(function()
    calls = calls + 1
    log[#log + 1] = "fn" .. calls .. "@" .. rt.frame()
    return calls < 3
end)
LuaCoroutine.Yield(en, note("done"))
test.frames(4)
test.eq(table.concat(log, ","), string.format("fn1@%d,fn2@%d,fn3@%d,done@%d", start, start + 1, start + 2,
    start + 2))

-- Guards the plain-value rule: nil, numbers and tables wait one frame, never zero.
log = {}
start = rt.frame()
LuaLoadCoroutine.Yield(nil, note("nil"))
LuaLoadCoroutine.Yield(42, note("num"))
LuaUpdateCoroutine.Yield({}, note("tbl"))
test.eq(#log, 0, "Yield on a plain value ran inside the call")
test.step()
test.eq(table.concat(log, ","), string.format("nil@%d,num@%d,tbl@%d", start + 1, start + 1, start + 1))

-- Guards waiting on another routine: the function runs when that routine is over.
log = {}
local slow = LuaCoroutine.WaitForSeconds(0.2, note("slow"))
LuaLoadCoroutine.Yield(slow, note("after-slow"))
test.frames(3, 0.1)
test.eq(table.concat(log, ","), string.format("slow@%d,after-slow@%d", start + 3, start + 3))

-- Guards waiting on an asynchronous operation: nothing until it is done, then once; one that is
-- already done still waits for the next frame.
log = {}
local op = rt.newOperation()
LuaCoroutine.Yield(op, note("op"))
test.frames(3)
test.eq(#log, 0, "ran before the operation was done")
op:MarkDone()
test.step()
test.eq(#log, 1)
local done = rt.newOperation()
done:MarkDone()
LuaCoroutine.Yield(done, note("done-op"))
test.eq(#log, 1, "a finished operation ran the function inside the call")
test.step()
test.eq(#log, 2)

-- Guards the empty enumerator and the non-boolean rule: WrapLuaCoroutine(nil) ends at once (the
-- done function still waits a frame); a wrapped function returning a non-boolean ends with an error.
log = {}
LuaUpdateCoroutine.Yield(LuaUpdateCoroutine.WrapLuaCoroutine(nil), note("empty"))
test.eq(#log, 0)
test.step()
test.eq(#log, 1)
test.clearLogs()
local bad = 0
LuaCoroutine.Yield(LuaCoroutine.WrapLuaCoroutine(function() bad = bad + 1 return "yes" end), function() end)
test.frames(2)
test.eq(bad, 1, "the enumerator went on after a non-boolean result")
test.ok(test.logged("must return a boolean"), "non-boolean result logged")
