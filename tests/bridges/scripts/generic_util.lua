-- The operations served by the in-house utility library, through the facade and through
-- Game.Vek.GenericUtil directly: answers, the "GenericUtil Error:" defaults, the three calls that
-- let failures through, and the MP3 calls of RecordUtil.
local tools = Game.Vek.PhoneTools.Instance
local G = Game.Vek.GenericUtil

local function errors(prefix)
    local n = 0
    for _, line in ipairs(test.logLines()) do
        if line:sub(1, #prefix) == prefix then n = n + 1 end
    end
    return n
end

-- Answers from the device.
StandIns.Set("deviceModel", "Pixel Test")
test.eq(tools:GetDeviceModel(), "Pixel Test")
StandIns.Set("orientation", 180)
test.eq(tools:GetScreenOrientation(), 180)
test.eq(tools:GetSdkVersion(), 31)
StandIns.Set("cpuInfo", "arm64-v8a")
test.eq(tools:GetCpuInfo(), "arm64-v8a")
StandIns.Set("rooted", true)
test.eq(tools:IsRoot(), true)
test.eq(G.GetSystemLanguage(), "en")
test.eq(G.GetSystemVersion(), "12")
test.eq(G.GetDeviceBrand(), "Vessa")
test.eq(G.GetDeviceIMEI(), "860000000000000")
StandIns.Set("screenWidth", 1920)
StandIns.Set("screenHeight", 1080)
test.eq(G.GetScreenWidth(), 1920)
test.eq(G.GetScreenHeight(), 1080)
G.SetFullScreen()
test.eq(StandIns.Get("fullScreen"), true)

-- The notch: hidden means 0, without asking for the size.
StandIns.Set("notchSize", 128)
test.eq(tools:GetNotchSize(), 128)
StandIns.Set("hideNotch", true)
StandIns.ClearCalls()
test.eq(tools:GetNotchSize(), 0, "a hidden notch")
test.eq(StandIns.CallCount("GetNotchSize"), 0, "the size is not asked for")
test.eq(StandIns.CallCount("IsHideNotch"), 1)
StandIns.Set("hideNotch", false)

-- Side size: notch / (notch + width) * the rectangle's width, truncated.
local rect = StandIns.NewRect(1024)
test.eq(tools:GetSideSize(rect), 64, "128 / 2048 * 1024")
test.near(G.GetSideOffsetSize(rect), 64, 1e-4)
StandIns.Set("notchSize", 0)
test.eq(tools:GetSideSize(rect), 0, "no notch")
StandIns.Set("notchSize", 128)
StandIns.Set("hideNotch", true)
test.eq(tools:GetSideSize(rect), 0, "a hidden notch")
StandIns.Set("hideNotch", false)
-- Notch and width both 0: the quotient is not a number, and its integer form is 0.
StandIns.Set("notchSize", 0)
StandIns.Set("screenWidth", 0)
test.ok(G.GetSideOffsetSize(rect) ~= G.GetSideOffsetSize(rect), "NaN")
test.eq(tools:GetSideSize(rect), 0, "NaN gives 0")
-- A width the size cannot hold is clamped, not undefined.
StandIns.Set("notchSize", 1)
StandIns.Set("screenWidth", -1)
test.eq(tools:GetSideSize(StandIns.NewRect(1e30)), 2147483647, "1/0 * big: +infinity clamps")
test.eq(tools:GetSideSize(StandIns.NewRect(-1e30)), -2147483648, "-infinity clamps")
StandIns.Set("notchSize", 128)
StandIns.Set("screenWidth", 1920)
test.clearLogs()
test.eq(tools:GetSideSize(nil), 0, "no rectangle")
test.eq(errors("Error: GenericUtil Error:"), 1, "logged")

-- Caught failures: one line each and the operation's own default.
local cases = {
    {function() return tools:GetScreenOrientation() end, "GetScreenOrientation", 270},
    {function() return tools:GetSdkVersion() end, "GetSdkVersion", 0},
    {function() return tools:GetDeviceModel() end, "GetDeviceModel", "Null"},
    {function() return tools:GetCpuInfo() end, "GetCpuInfo", "Null"},
    {function() return tools:GetNotchSize() end, "GetNotchSize", 0},
    {function() return G.IsHideNotch() end, "IsHideNotch", false},
    {function() return G.GetScreenWidth() end, "GetScreenWidth", 0},
    {function() return G.GetScreenHeight() end, "GetScreenHeight", 0},
    {function() return G.GetSystemLanguage() end, "GetSystemLanguage", "Null"},
    {function() return G.GetSystemVersion() end, "GetSystemVersion", "Null"},
    {function() return G.GetDeviceBrand() end, "GetDeviceBrand", "Null"},
    {function() return G.GetDeviceIMEI() end, "GetDeviceIMEI", "Null"},
    {function() return G.GetAppScreenBrightness() end, "GetAppScreenBrightness", -1},
    {function() return G.SetFullScreen() end, "SetFullScreen", nil},
    {function() return G.SetAppScreenBrightness(0.5) end, "SetAppScreenBrightness", nil},
    {function() return G.ResetAppScreenBrightness() end, "ResetAppScreenBrightness", nil},
    {function() return G.RestartApp_Alarm(3) end, "RestartApp_Alarm", nil},
    {function() return G.RestartApp_Service(3) end, "RestartApp_Service", nil},
    {function() return tools:SetOrientationListener() end, "SetListenerOnOrientation", nil},
    {function() return tools:RemoveOrientationListener() end, "RemoveListenerOnOrientation", nil},
    {function() return tools:SetBrightnessListener() end, "SetListenerOnBrightness", nil},
    {function() return tools:RemoveBrightnessListener() end, "RemoveListenerOnBrightness", nil},
    {function() return tools:SetVolumeListener() end, "SetListenerOnVolume", nil},
    {function() return tools:RemoveVolumeListener() end, "RemoveListenerOnVolume", nil},
}
for _, c in ipairs(cases) do
    StandIns.ClearFailures()
    StandIns.Fail(c[2], "java.lang.RuntimeException", "util broke")
    test.clearLogs()
    test.eq(c[1](), c[3], c[2] .. " default")
    test.eq(errors("Error: GenericUtil Error:java.lang.RuntimeException: util broke"), 1, c[2] .. " logged once")
    test.eq(#test.logLines(), 1, c[2] .. " logs nothing else")
end
StandIns.ClearFailures()

-- These catch nothing: the failure is a script error of the caller.
local uncaught = {
    {function() tools:RefreshGallery("a.png") end, "RefreshGallery"},
    {function() tools:AddImageGallery("a.png") end, "AddImageGallery"},
    {function() tools:IsRoot() end, "CheckIsRoot"},
    {function() G.CheckIsRoot() end, "CheckIsRoot"},
    {function() tools:StartRecordMp3("a.mp3") end, "StartRecord"},
    {function() tools:StopRecordMp3() end, "StopRecord"},
    {function() tools:CancelRecordMp3() end, "CancelRecord"},
    {function() tools:StartPlayMp3("a.mp3") end, "StartPlay"},
    {function() tools:StopPlayMp3() end, "StopPlay"},
    {function() tools:SetRecordParamsMp3("{}") end, "SetParams"},
    {function() tools:GetRecordParamsMp3() end, "GetParams"},
}
for _, c in ipairs(uncaught) do
    StandIns.ClearFailures()
    StandIns.Fail(c[2], "java.io.IOException", "disk full")
    test.raises(c[1], "java.io.IOException: disk full", c[2] .. " raises")
end
StandIns.ClearFailures()

-- Without them working: the gallery and MP3 state.
tools:RefreshGallery("a.png")
tools:AddImageGallery("b.png")
test.eq(StandIns.Get("galleryFiles")[2], "b.png")
tools:SetRecordParamsMp3('{"BitRate":16}')
test.eq(tools:GetRecordParamsMp3(), '{"BitRate":16}')
tools:StartPlayMp3("x.mp3")
test.eq(StandIns.Get("mp3Playing"), "x.mp3")
tools:StopPlayMp3()
test.eq(StandIns.Get("mp3Playing"), nil)
tools:StartRecordMp3("y.mp3")
tools:CancelRecordMp3()
test.eq(StandIns.Get("mp3Recording"), nil)

-- The app's own brightness: a fraction, clamped; -1 while it follows the system.
test.eq(G.GetAppScreenBrightness(), -1)
G.SetAppScreenBrightness(0.25)
test.eq(StandIns.Calls("SetAppScreenBrightness")[1].sig, "F", "a boxed float")
test.near(G.GetAppScreenBrightness(), 0.25, 1e-6)
G.SetAppScreenBrightness(7)
test.eq(G.GetAppScreenBrightness(), 1)
G.ResetAppScreenBrightness()
test.eq(G.GetAppScreenBrightness(), -1)
G.RestartApp_Service(2)
local restarts = StandIns.Calls("RestartApp_Service")
test.eq(restarts[#restarts][1], 2, "the delay passes as an int")
test.eq(restarts[#restarts].sig, "I")

-- A library that is not there at all.
StandIns.Uninstall()
test.clearLogs()
test.eq(G.GetScreenOrientation(), 270)
test.ok(test.logged("GenericUtil Error:java.lang.ClassNotFoundException: com.kesbrio.genericutil.SystemInfoUtil"))
test.eq(tools:GetDeviceModel(), "Null")
test.raises(function() tools:IsRoot() end, "ClassNotFoundException")
StandIns.Install()
