-- The Android variant's activity calls against the activity stand-in: the method each operation
-- reaches, its arguments with their Java types, and what comes back.
local tools = Game.Vek.PhoneTools.Instance
test.ok(tostring(tools):find("Game.Vek.AndroidTools", 1, true), "the Android variant on Android: " .. tostring(tools))

local function last(method)
    local calls = StandIns.Calls(method)
    test.ok(#calls > 0, method .. " reached the activity")
    return calls[#calls]
end
local S = "Ljava/lang/String;"

-- Results read from the device state.
StandIns.Set("occupyMemory", 512)
test.eq(tools:GetOccupyMemory(), 512, "GetOccupyMemory")
StandIns.Set("volume", 9)
test.eq(tools:GetMediaVolume(), 9, "GetMediaVolume, an int widened")
test.eq(tools:GetMaxMediaVolume(), 15, "GetMaxMediaVolume")
StandIns.Set("brightness", 100.5)
test.near(tools:GetScreenBrightness(), 100.5, 1e-4, "GetScreenBrightness, a float widened")
test.near(tools:GetMaxScreenBrightness(), 255, 1e-4, "GetMaxScreenBrightness")

-- Values set pass boxed as the activity's signatures want them.
tools:SetMediaVolume(4)
test.eq(last("SetMediaVolume").sig, "D", "volume as a boxed double")
test.eq(StandIns.Get("volume"), 4)
tools:SetScreenBrightness(30.25)
test.eq(last("SetScreenBrightness").sig, "D")
test.near(StandIns.Get("brightness"), 30.25, 1e-4)
tools:ListenShake(true)
test.eq(last("ListenShake").sig, "Z", "a boxed boolean")
test.eq(StandIns.Get("shakeListening"), true)

-- Custom extension methods answer whether the activity knows them.
StandIns.CustomMethod("share", "shared")
test.eq(tools:InvokeCustomExtendMethod("share", "{}", 7), true, "a known custom method")
test.eq(last("InvokeCustomExtendMethod").sig, S .. S .. "I")
test.eq(last("InvokeCustomExtendMethod")[3], 7, "request code")
test.eq(tools:InvokeCustomExtendMethod("nope", "{}", 8), false, "an unknown one")

-- Names that differ between the facade and the activity.
tools:Init()
test.eq(last("SetPersistentDataPath")[1], StandIns.DataPath(), "Init hands over the persistent data path")
test.eq(StandIns.Get("persistentDataPath"), StandIns.DataPath())
tools:SelectHeadPhoto()
test.eq(StandIns.CallCount("SelecHeadPhoto"), 1, "SelectHeadPhoto calls SelecHeadPhoto")
tools:CutSmallCustomImage('{"w":1}')
test.eq(last("CutSmallImage")[1], '{"w":1}', "CutSmallCustomImage calls CutSmallImage")
tools:GetBatteryStatus()
tools:GetWifiStatus()
test.eq(StandIns.CallCount("getBatteryStatus") + StandIns.CallCount("getWifiStatus"), 2, "lower-case status methods")
tools:ReStartApplication(5)
test.eq(last("RestartApp").n, 0, "RestartApp gets no argument; the time is not passed on")
test.eq(StandIns.Get("restarts"), 1)
test.ok(tools:GetPackageName() ~= nil and StandIns.CallCount("getPackageName") == 1, "getPackageName")

-- Texts pass as they are; nil stays a Java null.
tools:TakeCustomPhoto(nil)
local call = last("TakeCustomPhoto")
test.eq(call.n, 1, "one argument")
test.eq(call[1], nil, "a Java null")
test.eq(call.sig, "Ljava/lang/Object;", "null has no type of its own")

-- State the activity keeps.
tools:SetRecordParamsAMR('{"MaxTime":60}')
test.eq(tools:GetRecordParamsAMR(), '{"MaxTime":60}', "AMR parameters round trip")
tools:SetPhotoParams('{"p":1}')
tools:SetPhotoCropParams('{"c":2}')
test.eq(StandIns.Get("photoParams"), '{"p":1}')
test.eq(StandIns.Get("photoCropParams"), '{"c":2}')
tools:StartRecordVoiceAMR("v.amr")
test.eq(StandIns.Get("amrRecording"), "v.amr")
tools:CancelRecordVoiceAMR()
test.eq(StandIns.Get("amrRecording"), nil, "cancelled")
tools:PlayVoiceAMR("v.amr")
test.eq(StandIns.Get("amrPlaying"), "v.amr")
tools:StopVoiceAMR()
test.eq(StandIns.Get("amrPlaying"), nil)
tools:CopyTextToClipboard("hello")
test.eq(StandIns.Get("clipboard"), "hello")
tools:MakeToast('{"msg":"hi"}')
test.eq(StandIns.Get("toasts")[1], '{"msg":"hi"}')
tools:ReinstallApplication("/sdcard/new.apk")
test.eq(StandIns.Get("reinstalls")[1], "/sdcard/new.apk")
tools:ShakePhone('{"ms":100}')
test.eq(StandIns.Get("vibrations"), 1)
tools:SetListenShakeParams('{"speed":3}')
test.eq(StandIns.Get("shakeParams"), '{"speed":3}')
StandIns.Set("allowReadWrite", false)
tools:RequestReadWriteExternal()
test.eq(StandIns.Get("allowReadWrite"), true, "granted on request")

-- The package facts: this package as JSON; another package file only when it exists.
local json = require "cjson"
local info = json.decode(tools:GetPackageInfo())
test.eq(info[ZtFixPhoneNameDefine.packageName], tools:GetPackageName())
test.eq(tools:GetPackageInfo(StandIns.PlainDir() .. "missing.apk"), nil, "no such package file")
local apk = StandIns.WriteFile("other.apk", "PK")
test.ok(tools:GetPackageInfo(apk) ~= nil, "an existing package file")
test.eq(last("GetPackageInfo")[1], apk)
