-- The orientation, brightness and volume listeners: the facade registers its own object and the
-- receivers "OnOrientationChange", "OnBrightnessChange" and "OnVolumeChange"; the facade has those
-- receivers, and they hand every notice to the script callback.
local json = require "cjson"
local Z = ZtFixPhoneNameDefine
local tools = Game.Vek.PhoneTools.Instance
test.clearLogs()
local got = {}
tools.onMethodCallBack = function(text) got[#got + 1] = text end
local function deliver()
    test.ok(StandIns.Flush())
    test.step()
    local texts = got
    got = {}
    return texts
end
local function params(text)
    local envelope = json.decode(text)
    return envelope[Z.commonCall_methodName], json.decode(envelope[Z.commonCall_jsonParams])
end

local kinds = {
    {"SetOrientationListener", "RemoveOrientationListener", "orientationListener", "OnOrientationChange",
     function() StandIns.ChangeOrientation(270) end, Z.OnOrientationChange, Z.degree, 270},
    {"SetBrightnessListener", "RemoveBrightnessListener", "brightnessListener", "OnBrightnessChange",
     function() StandIns.ChangeBrightness(64) end, Z.OnBrightnessChange, Z.brightness, 64},
    {"SetVolumeListener", "RemoveVolumeListener", "volumeListener", "OnVolumeChange",
     function() StandIns.ChangeVolume(3) end, Z.OnVolumeChange, Z.volume, 3},
}
for _, k in ipairs(kinds) do
    local set, remove, field, receiver, change, result, key, value = table.unpack(k)
    change()
    test.eq(#deliver(), 0, set .. ": no notices before registering")
    tools[set](tools)
    local to = StandIns.Get(field)
    test.eq(to.object, "PhoneToolsObj", set .. " names the facade's object")
    test.eq(to.method, receiver, set .. " names its receiver")
    change()
    local texts = deliver()
    test.eq(#texts, 1, set .. ": the notice reaches the script")
    local name, p = params(texts[1])
    test.eq(name, result)
    test.eq(p[key], value)
    tools[remove](tools)
    test.eq(StandIns.Get(field), nil, remove)
    change()
    test.eq(#deliver(), 0, remove .. ": no more notices")
end

-- Setting the volume or the brightness through the facade is a change too.
tools:SetVolumeListener()
tools:SetMediaVolume(99)
local name, p = params(deliver()[1])
test.eq(name, Z.OnVolumeChange)
test.eq(p[Z.volume], 15, "clamped to the maximum volume")
tools:SetMediaVolume(0 / 0)
name, p = params(deliver()[1])
test.eq(p[Z.volume], 0, "not a number is 0")
tools:SetBrightnessListener()
tools:SetScreenBrightness(-5)
name, p = params(deliver()[1])
test.eq(p[Z.brightness], 0, "clamped to 0")
-- Every notice had a receiver ("SendMessage ... has no receiver!" would be an error line).
for _, line in ipairs(test.logLines()) do
    test.ok(line:sub(1, 6) ~= "Error:", "no error: " .. line)
end
