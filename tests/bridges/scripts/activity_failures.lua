-- A failing activity call never reaches the script: it writes one error line, "----AndroidCall
-- Exception----: " and the Java exception's text, and the operation gives its result type's default.
local tools = Game.Vek.PhoneTools.Instance
local rect = StandIns.NewRect(100)
local root = StandIns.PackagedRoot()

-- operation, arguments, the activity method behind it, the default after a failure
local cases = {
    {"InvokeCustomExtendMethod", {"m", "p", 1}, "InvokeCustomExtendMethod", false},
    {"Init", {}, "SetPersistentDataPath", nil},
    {"RequestReadWriteExternal", {}, "RequestReadWriteExternal", nil},
    {"GetOccupyMemory", {}, "GetOccupyMemory", 0},
    {"GetBatteryStatus", {}, "getBatteryStatus", nil},
    {"GetWifiStatus", {}, "getWifiStatus", nil},
    {"TakeHeadPhoto", {}, "TakeHeadPhoto", nil},
    {"SelectHeadPhoto", {}, "SelecHeadPhoto", nil},
    {"TakeCustomPhoto", {"{}"}, "TakeCustomPhoto", nil},
    {"SelectCustomPhoto", {"{}"}, "SelectCustomPhoto", nil},
    {"CutSmallCustomImage", {"{}"}, "CutSmallImage", nil},
    {"SetPhotoParams", {"{}"}, "SetPhotoParams", nil},
    {"GetPhotoParams", {}, "GetPhotoParams", nil},
    {"SetPhotoCropParams", {"{}"}, "SetPhotoCropParams", nil},
    {"GetPhotoCropParams", {}, "GetPhotoCropParams", nil},
    {"StartRecordVoiceAMR", {"a.amr"}, "StartRecordVoiceAMR", nil},
    {"StopRecordVoiceAMR", {}, "StopRecordVoiceAMR", nil},
    {"CancelRecordVoiceAMR", {}, "CancelRecordVoiceAMR", nil},
    {"PlayVoiceAMR", {"a.amr"}, "PlayVoiceAMR", nil},
    {"StopVoiceAMR", {}, "StopVoiceAMR", nil},
    {"SetRecordParamsAMR", {"{}"}, "SetRecordParamsAMR", nil},
    {"GetRecordParamsAMR", {}, "GetRecordParamsAMR", nil},
    {"GetPackageInfo", {}, "GetPackageInfo", nil},
    {"GetPackageName", {}, "getPackageName", nil},
    {"SetMediaVolume", {3}, "SetMediaVolume", nil},
    {"GetMediaVolume", {}, "GetMediaVolume", 0},
    {"GetMaxMediaVolume", {}, "GetMaxMediaVolume", 0},
    {"SetScreenBrightness", {3}, "SetScreenBrightness", nil},
    {"GetScreenBrightness", {}, "GetScreenBrightness", 0},
    {"GetMaxScreenBrightness", {}, "GetMaxScreenBrightness", 0},
    {"CopyTextToClipboard", {"t"}, "CopyTextToClipboard", nil},
    {"MakeToast", {"{}"}, "MakeToast", nil},
    {"ReStartApplication", {5}, "RestartApp", nil},
    {"ReinstallApplication", {"x.apk"}, "ReinstallApplication", nil},
    {"ShakePhone", {"{}"}, "ShakePhone", nil},
    {"ListenShake", {true}, "ListenShake", nil},
    {"SetListenShakeParams", {"{}"}, "SetListenShakeParams", nil},
    {"ReadApkFileBytes", {root .. "PlatformAll/gamesetting.json"}, "ReadApkFileBytes", nil},
    {"ReadApkFileText", {root .. "PlatformAll/gamesetting.json", "UTF-8"}, "ReadApkFileText", nil},
    {"IsApkFileExist", {root .. "PlatformAll/gamesetting.json"}, "IsApkFileExist", false},
    {"ListApkDirFiles", {root .. "Android/lua"}, "ListApkDirFiles", nil},
}

local function errorLines(prefix)
    local n = 0
    for _, line in ipairs(test.logLines()) do
        if line:sub(1, #prefix) == prefix then n = n + 1 end
    end
    return n
end

local prefix = "Error: ----AndroidCall Exception----: java.lang.SecurityException: denied"
for _, c in ipairs(cases) do
    local op, args, method, default = c[1], c[2], c[3], c[4]
    StandIns.ClearFailures()
    StandIns.Fail(method, "java.lang.SecurityException", "denied")
    test.clearLogs()
    local result = tools[op](tools, table.unpack(args))
    test.eq(result, default, op .. " gives its default")
    test.eq(errorLines(prefix), 1, op .. " writes one exception line")
    test.eq(#test.logLines(), 1, op .. " writes nothing else")
end
StandIns.ClearFailures()

-- A method the activity does not have fails as the JNI lookup would, with the call's signature.
StandIns.Uninstall()
test.clearLogs()
test.eq(tools:GetMediaVolume(), 0)
test.ok(test.logged("----AndroidCall Exception----: java.lang.NoSuchMethodError: no method with name='GetMediaVolume' "
    .. "signature='()I' in class Lcom/vessa/player/GameActivity;"), "missing method")
test.eq(tools:InvokeCustomExtendMethod("m", nil, 2), false)
test.ok(test.logged("signature='(Ljava/lang/String;Ljava/lang/Object;I)Z'"), "the call's own signature, null included")
StandIns.Install()
test.eq(tools:GetMediaVolume(), 7, "answers again once the stand-ins are back")
