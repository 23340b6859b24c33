-- WaitForEndOfFrame and WaitForFixedUpdate: where in the frame the function runs.
local log = {}

-- Guards against end-of-frame waits slipping a frame: two of them started during one frame (from
-- a function that runs after that frame's update) both run at the end of that same frame.
LuaCoroutine.WaitForSeconds(0, function()
    local f = rt.frame()
    LuaCoroutine.WaitForEndOfFrame(function() log[#log + 1] = "end1:" .. (rt.frame() - f) end)
    LuaLoadCoroutine.WaitForEndOfFrame(function() log[#log + 1] = "end2:" .. (rt.frame() - f) end)
end)
test.step()
test.eq(table.concat(log, ","), "end1:0,end2:0")

-- Guards the fixed-step wait: nothing runs in a frame too short for a fixed step; the function runs
-- once the next fixed step has happened.
log = {}
LuaUpdateCoroutine.WaitForFixedUpdate(function() log[#log + 1] = "fixed" end)
test.step(0.001)
test.eq(#log, 0, "no fixed step yet")
test.step(0.05)
test.eq(table.concat(log, ","), "fixed")
test.step(0.05)
test.eq(#log, 1, "runs once")
