-- PhoneTools.Instance and the native-result callback: one facade per live object, a new one (with
-- no callback) after the object is gone, an existing object reused, results posted from another
-- thread reaching the callback on the main thread, and a failing callback logged with its message
-- and traceback without stopping later results.
local Object = VessaEngine.Object
local GameObject = VessaEngine.GameObject
local PhoneTools = Game.Vek.PhoneTools

local a = PhoneTools.Instance
local b = PhoneTools.Instance
test.ok(rawequal(a, b), "two reads give the same facade")
test.eq(a.gameObject.name, "PhoneToolsObj")
test.eq(PhoneTools.PhoneObjName, "PhoneToolsObj")
test.raises(function() PhoneTools.PhoneObjName = "Other" end, "read-only")
test.ok(rawequal(GameObject.Find("PhoneToolsObj"), a.gameObject))

-- Results posted from a thread of their own, delivered in the next frame on the main thread.
local got, onMain = {}, true
a.onMethodCallBack = function(text)
    got[#got + 1] = text
    onMain = onMain and StandIns.OnMainThread()
end
StandIns.PostFromThread("PhoneToolsObj", "OnInvokeMethodCallback", "first")
StandIns.PostFromThread("PhoneToolsObj", "OnInvokeMethodCallback", "second")
test.eq(#got, 0, "not before the frame")
test.step()
test.eq(#got, 2)
test.eq(got[1], "first", "in order")
test.eq(got[2], "second")
test.ok(onMain, "on the main thread")
-- The listener receivers forward the same way.
for _, receiver in ipairs({"OnOrientationChange", "OnBrightnessChange", "OnVolumeChange"}) do
    StandIns.PostFromThread("PhoneToolsObj", receiver, receiver .. "!")
end
test.step()
test.eq(got[3], "OnOrientationChange!")
test.eq(got[5], "OnVolumeChange!")
-- A script can hand a text to the receiver itself.
a:OnInvokeMethodCallback("direct")
test.eq(got[6], "direct")

-- Replacing the callback: only the new one hears.
local second = {}
a.onMethodCallBack = function(text) second[#second + 1] = text end
a:OnInvokeMethodCallback("x")
test.eq(#got, 6, "the old callback is replaced")
test.eq(second[1], "x")

-- A failing callback: one error line with its message and its traceback; the next result arrives.
local calls = 0
a.onMethodCallBack = function(text)
    calls = calls + 1
    if text == "bad" then error("callback broke on " .. text) end
end
test.clearLogs()
StandIns.PostFromThread("PhoneToolsObj", "OnInvokeMethodCallback", "bad")
StandIns.PostFromThread("PhoneToolsObj", "OnInvokeMethodCallback", "good")
test.step()
test.eq(calls, 2, "the message after the failing one is delivered")
local lines = test.logLines()
test.eq(#lines, 1, "exactly one line")
test.ok(lines[1]:find("^Error: ") ~= nil, "an error line: " .. lines[1])
test.ok(lines[1]:find("callback broke on bad", 1, true), "with the message")
test.ok(lines[1]:find("stack traceback:", 1, true), "and the traceback")

-- Without a callback nothing happens and nothing is logged.
a.onMethodCallBack = nil
test.clearLogs()
StandIns.PostFromThread("PhoneToolsObj", "OnInvokeMethodCallback", "nobody")
test.step()
test.eq(#test.logLines(), 0)

-- After the object is gone: a new object and facade, without a callback.
a.onMethodCallBack = function() end
Object.Destroy(a.gameObject)
test.ok(rawequal(PhoneTools.Instance, a), "still the facade until the end of the frame")
test.step()
local c = PhoneTools.Instance
test.ok(not rawequal(c, a), "a new facade")
test.eq(c.onMethodCallBack, nil, "that starts without a callback")
test.eq(c.gameObject.name, "PhoneToolsObj")

-- An object of that name without the facade receives it; no second object is made.
Object.DestroyImmediate(c.gameObject)
local host = GameObject.New("PhoneToolsObj")
local d = PhoneTools.Instance
test.ok(rawequal(d.gameObject, host), "the existing object carries the new facade")

-- The iOS native side posts to a receiver of its own.
Object.DestroyImmediate(d.gameObject)
StandIns.SetPlatform("IPhonePlayer")
local ios = PhoneTools.Instance
local iosGot
ios.onMethodCallBack = function(text) iosGot = text end
StandIns.PostFromThread("PhoneToolsObj", "_MyIOSWrap_OnCusomInvokeMethodBack", "from ios")
test.step()
test.eq(iosGot, "from ios")
