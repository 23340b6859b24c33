-- Removing the host components (VM release or destroy) stops every pending wait, and the modules
-- refuse calls afterwards instead of crashing.
local ran = false
LuaCoroutine.WaitForSeconds(0.05, function() ran = true end)
LuaLoadCoroutine.WaitForSeconds(100, function() ran = true end)
LuaUpdateCoroutine.WaitForEndOfFrame(function() ran = true end)
local forever = LuaCoroutine.WrapLuaCoroutine(function() ran = true return true end)
LuaCoroutine.Yield(forever, function() ran = true end)
ran = false  -- the wrapped function's first call happens inside Yield
rt.release()

-- Guards: after the release no pending function runs, whatever its remaining time.
test.frames(5, 0.1)
test.ok(not ran, "a wait function ran after the release")

-- Guards: a call after the host is gone is a script error naming the module, in every module.
for _, name in ipairs({"LuaCoroutine", "LuaLoadCoroutine", "LuaUpdateCoroutine"}) do
    local m = _G[name]
    test.raises(function() m.WaitForSeconds(1, function() end) end,
        name .. ".WaitForSeconds: the module's host")
    test.raises(function() m.StopAllCoroutine() end, "host component is gone")
end
