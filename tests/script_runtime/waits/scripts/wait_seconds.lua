-- WaitForSeconds in the three modules: scaled time, never inside the call, argument checks, and the
-- nil-function rule that differs between LuaCoroutine and the other two.
local log = {}
local function note(what) return function() log[#log + 1] = what .. "@" .. rt.frame() end end

-- Guards against running the function inside the call (a zero wait still waits for the next
-- resume), and against timed waits firing early.
local start = rt.frame()
local h = LuaCoroutine.WaitForSeconds(0, note("zero"))
test.ok(h ~= nil, "a routine handle is returned")
test.eq(#log, 0, "WaitForSeconds(0) ran inside the call")
LuaLoadCoroutine.WaitForSeconds(0.5, note("half"))
LuaUpdateCoroutine.WaitForSeconds(0.25, note("quarter"))
test.step(0.1)
test.eq(table.concat(log, ","), "zero@" .. (start + 1))
test.step(0.1)
test.eq(#log, 1, "0.25 s fired after 0.2 s")
test.step(0.1)
test.eq(log[2], "quarter@" .. (start + 3))
test.step(0.1)
test.step(0.1)
test.eq(log[3], "half@" .. (start + 5))
test.step(0.1)
test.eq(#log, 3, "each function runs once")

-- Guards the argument rules: a non-number (numeric strings included) is a script error in every
-- module; a nil function is one in LuaCoroutine only.
for _, m in ipairs({LuaCoroutine, LuaLoadCoroutine, LuaUpdateCoroutine}) do
    test.raises(function() m.WaitForSeconds("1", function() end) end, "number expected")
    test.raises(function() m.WaitForSeconds(1, 42) end, "function expected")
end
test.raises(function() LuaCoroutine.WaitForSeconds(1, nil) end, "function expected")
test.raises(function() LuaCoroutine.WaitForEndOfFrame() end, "function expected")

-- Guards the other modules' rule: nil is accepted and the routine fails when its wait ends, without
-- harming the module.
test.clearLogs()
LuaLoadCoroutine.WaitForSeconds(0, nil)
LuaUpdateCoroutine.WaitForFixedUpdate(nil)
test.step()
test.ok(test.logged("LuaLoadCoroutine.WaitForSeconds: attempt to call a nil value"), "nil call logged")
test.ok(test.logged("LuaUpdateCoroutine.WaitForFixedUpdate: attempt to call a nil value"), "nil call logged")
local after = false
LuaLoadCoroutine.WaitForSeconds(0, function() after = true end)
test.step()
test.ok(after, "the module keeps working")
