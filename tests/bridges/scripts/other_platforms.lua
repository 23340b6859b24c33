-- The other platforms' variants: iOS answers every operation with the facade's default, the desktop
-- variant too except its clipboard and device model; neither calls the Java side, and the packaged-
-- file reads are plain file reads.
local Object = VessaEngine.Object
local PhoneTools = Game.Vek.PhoneTools

local function fresh(platform)
    local old = PhoneTools.Instance
    Object.DestroyImmediate(old.gameObject)
    StandIns.SetPlatform(platform)
    return PhoneTools.Instance
end

local rect = StandIns.NewRect(1024)
-- operation, arguments, default
local defaults = {
    {"InvokeCustomExtendMethod", {"m", "p", 1}, false},
    {"Init", {}, nil}, {"RequestReadWriteExternal", {}, nil}, {"GetOccupyMemory", {}, 0},
    {"GetBatteryStatus", {}, nil}, {"GetWifiStatus", {}, nil}, {"TakeHeadPhoto", {}, nil},
    {"SelectHeadPhoto", {}, nil}, {"TakeCustomPhoto", {"{}"}, nil}, {"SelectCustomPhoto", {"{}"}, nil},
    {"CutSmallCustomImage", {"{}"}, nil}, {"SetPhotoParams", {"{}"}, nil}, {"GetPhotoParams", {}, nil},
    {"SetPhotoCropParams", {"{}"}, nil}, {"GetPhotoCropParams", {}, nil},
    {"StartRecordVoiceAMR", {"a.amr"}, nil}, {"StopRecordVoiceAMR", {}, nil},
    {"CancelRecordVoiceAMR", {}, nil}, {"PlayVoiceAMR", {"a.amr"}, nil}, {"StopVoiceAMR", {}, nil},
    {"SetRecordParamsAMR", {"{}"}, nil}, {"GetRecordParamsAMR", {}, ""}, {"GetPackageInfo", {}, ""},
    {"GetPackageInfo", {"x.apk"}, ""}, {"GetPackageName", {}, ""}, {"SetMediaVolume", {3}, nil},
    {"GetMediaVolume", {}, 0}, {"GetMaxMediaVolume", {}, 0}, {"SetScreenBrightness", {3}, nil},
    {"GetScreenBrightness", {}, 0}, {"GetMaxScreenBrightness", {}, 0},
    {"CopyTextToClipboard", {"t"}, nil}, {"MakeToast", {"{}"}, nil}, {"ReStartApplication", {5}, nil},
    {"ReinstallApplication", {"x.apk"}, nil}, {"GetNotchSize", {}, 0}, {"GetSideSize", {rect}, 0},
    {"GetDeviceModel", {}, ""}, {"SetOrientationListener", {}, nil}, {"RemoveOrientationListener", {}, nil},
    {"GetScreenOrientation", {}, 0}, {"GetSdkVersion", {}, 0}, {"GetCpuInfo", {}, ""},
    {"ShakePhone", {"{}"}, nil}, {"ListenShake", {true}, nil}, {"SetListenShakeParams", {"{}"}, nil},
    {"StartRecordMp3", {"a.mp3"}, nil}, {"StopRecordMp3", {}, nil}, {"CancelRecordMp3", {}, nil},
    {"StartPlayMp3", {"a.mp3"}, nil}, {"StopPlayMp3", {}, nil}, {"SetRecordParamsMp3", {"{}"}, nil},
    {"GetRecordParamsMp3", {}, ""}, {"SetBrightnessListener", {}, nil}, {"RemoveBrightnessListener", {}, nil},
    {"SetVolumeListener", {}, nil}, {"RemoveVolumeListener", {}, nil}, {"RefreshGallery", {"x.png"}, nil},
    {"AddImageGallery", {"x.png"}, nil}, {"IsRoot", {}, false},
}

local function checkDefaults(tools, platform, except)
    StandIns.ClearCalls()
    test.clearLogs()
    for _, c in ipairs(defaults) do
        if not except[c[1]] then
            test.eq(tools[c[1]](tools, table.unpack(c[2])), c[3], platform .. " " .. c[1])
        end
    end
    test.eq(StandIns.TotalCalls(), 0, platform .. ": nothing reaches the Java side")
    test.eq(#test.logLines(), 0, platform .. ": nothing is logged")
end

-- The packaged files are plain files here.
local function checkPlainFiles(tools, platform)
    local dir = StandIns.PlainDir()
    local file = StandIns.WriteFile("conf/a.txt", "plain text")
    StandIns.WriteFile("conf/b.txt", "b")
    test.eq(tools:ReadApkFileBytes(file):AsString(), "plain text", platform .. " bytes")
    test.eq(tools:ReadApkFileText(file, "ignored"), "plain text", platform .. " text, the encoding ignored")
    test.eq(tools:IsApkFileExist(file), true)
    test.eq(tools:IsApkFileExist(dir .. "conf/none.txt"), false)
    test.eq(tools:IsApkFileExist(dir .. "conf"), false, "a folder is no file")
    local list = tools:ListApkDirFiles(dir .. "conf")
    table.sort(list)
    test.eq(#list, 2)
    test.eq(list[1], dir .. "conf/a.txt", "full paths")
    test.eq(tools:ListApkDirFiles(dir .. "none"), nil, "a missing folder")
    test.raises(function() tools:ReadApkFileBytes(dir .. "conf/none.txt") end, "none.txt", "a missing file")
    test.raises(function() tools:ReadApkFileText(dir .. "conf/none.txt", "UTF-8") end, "none.txt")
    -- And the packaged root is no plain folder: reading it that way fails.
    test.raises(function() tools:ReadApkFileBytes(StandIns.PackagedRoot() .. "PlatformAll/gamesetting.json") end)
end

local ios = fresh("IPhonePlayer")
test.ok(tostring(ios):find("Game.Vek.iOSTools", 1, true), "the iOS variant: " .. tostring(ios))
checkDefaults(ios, "iOS", {})
checkPlainFiles(ios, "iOS")

local win = fresh("WindowsPlayer")
test.ok(tostring(win):find("Game.Vek.WindowsTools", 1, true), "the desktop variant: " .. tostring(win))
checkDefaults(win, "desktop", {CopyTextToClipboard = true, GetDeviceModel = true})
checkPlainFiles(win, "desktop")
win:CopyTextToClipboard("abc")
test.eq(StandIns.Clipboard(), "abc", "the system copy buffer")
test.eq(StandIns.Get("clipboard"), "", "not the phone's")
test.eq(win:GetDeviceModel(), StandIns.EngineDeviceModel())
test.eq(win:GetNotchSize(), 0)
test.eq(win.cropX, 256)
test.eq(win.cropY, 256)
test.eq(win.cutSmallX, 64)
test.eq(win.cutSmallY, 64)
win.cropX = 512
test.eq(win.cropX, 512)
test.eq(win:CropImage("a.png", "b.png", 10, 10), false)

local editor = fresh("WindowsEditor")
test.ok(tostring(editor):find("Game.Vek.WindowsTools", 1, true), "editors take the desktop variant")
