-- The static device helpers as scripts see them: AndroidHelper's activity calls and permissions,
-- iOSHelper's fixed answers, WindowsHelper's command-line values, and the ZtFixPhoneNameDefine texts.
local A = Game.Vek.AndroidHelper
local S = "Ljava/lang/String;"
local function last(method)
    local calls = StandIns.Calls(method)
    return calls[#calls]
end

-- Permissions through the runtime-permission service.
local CAMERA, MIC, STORAGE = "android.permission.CAMERA", "android.permission.RECORD_AUDIO",
    "android.permission.WRITE_EXTERNAL_STORAGE"
test.eq(A.HasPermission(CAMERA), false)
StandIns.Set("grantOnRequest", false)
A.RequestPermission(CAMERA)
test.eq(A.HasPermission(CAMERA), false, "the user said no")
test.eq(StandIns.Get("permissionRequests")[1], CAMERA)
StandIns.Set("grantOnRequest", true)
A.RequestPermission(CAMERA)
test.eq(A.HasPermission(CAMERA), true)
test.eq(StandIns.TotalCalls(), 0, "the service, not the activity")

-- Permissions through the activity.
test.eq(A.HasPermission2(MIC), false)
test.eq(last("HasPermission").sig, S)
StandIns.Grant(MIC)
test.eq(A.HasPermission2(MIC), true)
test.eq(A.HasMultiPermission({CAMERA, MIC, STORAGE}), false, "one is missing")
local call = last("HasMultiPermission")
test.eq(call.n, 3, "three permissions make three text arguments")
test.eq(call.sig, S .. S .. S)
test.eq(call[3], STORAGE)
StandIns.Grant(STORAGE)
test.eq(A.HasMultiPermission({CAMERA, MIC, STORAGE}), true)
test.eq(A.HasMultiPermission({}), true, "none asked")
test.eq(last("HasMultiPermission").n, 0, "a call without arguments")
StandIns.Rationale(MIC)
test.eq(A.ShouldShowRequestPermissionRationale(MIC), true)
test.eq(A.ShouldShowRequestPermissionRationale(CAMERA), false)
test.eq(A.ShouldShowRequestMultiPermissionRationale({CAMERA, MIC}), true)
test.eq(last("ShouldShowRequestMultiPermissionRationale").n, 2)
A.RequestPermission2("p.one")
A.RequestMultiPermission({"p.two", "p.three"})
test.eq(last("RequestMultiPermission").n, 2)
local requests = StandIns.Get("permissionRequests")
test.eq(requests[#requests], "p.three")

-- Battery listening and the dialog.
A.ListenBatteryChange(true)
test.eq(StandIns.Get("batteryListening"), true)
test.eq(last("ListenBattery").sig, "Z")
A.SetBatteryAutoNotify(true)
test.eq(StandIns.Get("batteryAutoNotify"), true)
A.ShowDialog("tag", "Title", "Message", "OK", "Cancel")
local dialog = StandIns.Get("dialogs")[1]
test.eq(dialog[1], "tag")
test.eq(dialog[5], "Cancel")

-- The general call: script values become Java arguments.
A.AndroidCall("ShowDialog", "t2", "T", "M", "Y", "N")
test.eq(StandIns.Get("dialogs")[2][1], "t2")
A.AndroidCall("SetMediaVolume", 2.5)
test.eq(last("SetMediaVolume").sig, "D", "a float number is a double")
test.clearLogs()
A.AndroidCall("SetMediaVolume", 2)
test.ok(test.logged("----AndroidCall Exception----: java.lang.NoSuchMethodError: no method with name='SetMediaVolume' signature='(I)V'"),
    "an integer is an int, which that method does not take")
A.AndroidCall("ListenShake", true)
test.eq(StandIns.Get("shakeListening"), true)
A.AndroidCall("RestartApp")
test.eq(StandIns.Get("restarts"), 1)
A.AndroidCall("NoSuchThing", nil, 1 << 40, {"a", "b"}, ByteArray.New("xy"))
test.ok(test.logged("signature='(Ljava/lang/Object;J[Ljava/lang/String;[B)V'"), "null, long, text list, bytes")
test.raises(function() A.AndroidCall("ShowDialog", {1, 2}) end, "bad element")
test.raises(function() A.AndroidCall(42) end, "string expected")

-- Failures give the defaults, each with one line.
for _, c in ipairs({
    {function() return A.HasPermission2(MIC) end, "HasPermission", false},
    {function() return A.HasMultiPermission({MIC}) end, "HasMultiPermission", false},
    {function() return A.ShouldShowRequestPermissionRationale(MIC) end, "ShouldShowRequestPermissionRationale", false},
    {function() return A.ShouldShowRequestMultiPermissionRationale({MIC}) end,
     "ShouldShowRequestMultiPermissionRationale", false},
    {function() return A.RequestPermission2(MIC) end, "RequestPermission", nil},
    {function() return A.RequestMultiPermission({MIC}) end, "RequestMultiPermission", nil},
    {function() return A.ListenBatteryChange(true) end, "ListenBattery", nil},
    {function() return A.SetBatteryAutoNotify(true) end, "SetBatteryAutoNotify", nil},
    {function() return A.ShowDialog("a", "b", "c", "d", "e") end, "ShowDialog", nil},
    {function() return A.AndroidCall("RestartApp") end, "RestartApp", nil},
}) do
    StandIns.ClearFailures()
    StandIns.Fail(c[2])
    test.clearLogs()
    test.eq(c[1](), c[3], c[2])
    test.eq(#test.logLines(), 1, c[2] .. ": one line")
    test.ok(test.logged("Error: ----AndroidCall Exception----: java.lang.IllegalStateException: injected failure"))
end
StandIns.ClearFailures()

-- iOS helpers: fixed answers.
local I = Game.Vek.iOSHelper
test.eq(I.generation, "Unknown")
test.eq(I.systemVersion, "Unknown")
test.eq(I.vendorIdentifier, "Unknown")
I.hideHomeButton = true
test.eq(I.hideHomeButton, false, "writes are ignored")
I.deferSystemGesturesMode = 3
test.eq(I.deferSystemGesturesMode, 0)
test.eq(I.hasCameraPermission(), false)
test.eq(I.hasPhotoGraphPermission(), false)
test.eq(I.hasMicrophonePermission(), false)
I.requestCameraPermission()
I.requestPhotoGraphPermission()
I.requestMicrophonePermission()
I.InitIOSPhotoSavePath("a", "b", "c", "d")

-- Desktop helpers.
local W = Game.Vek.WindowsHelper
local args = {"game", "-server", "C:\\games\\srv", "-debug", " True ", "-last"}
test.eq(W.GetCmdArgs("server", args), "C:/games/srv")
test.eq(W.GetCmdArgs("last", args), "", "the last argument has no value")
test.eq(W.GetCmdArgs("Server", args), "", "names are compared exactly")
test.eq(W.GetBoolCmdArgs("debug", args), true)
test.eq(W.GetBoolCmdArgs("missing", args), false)
test.raises(function() W.GetBoolCmdArgs("v", {"-v", "yes"}) end, "not recognized as a valid Boolean")
test.ok(#W.GetCmdLineString() >= 1, "program path first")
test.eq(W.GetCmdArgs("no-such-option"), "", "this process's own arguments")
test.ok(W.GetMultiOpenGameCount() >= 1, "this process counts")
test.eq(W.GetMultiOpenProcessCount("no-such-process-name"), 0)
W.StartRecordMP4Screen()
test.eq(W.StopRecordMP4Screen(), "")

-- The constant texts.
local Z = ZtFixPhoneNameDefine
test.eq(Z.OnShake, "_MyIOSWrap_FixPhoneName_OnShake")
test.eq(Z.method, "_MyIOS_FIELD_Wrap_CustomExtMethod_001_mehtod")
test.eq(Z.degree, "_MyIOS_FIELD_Wrap_Game3Helper3Args_012_degree")
test.eq(Z.brightness, "_MyIOS_FIELD_Wrap_Game3Helper3Args_012_brightness")
test.eq(Z.bufferSize, "_MyIOS_FIELD_Wrap_Photo3Controller3Args_024_bufferSize")
test.eq(Z.Quality, "_MyIOS_FIELD_Wrap_Record3Utils3Args_035_Quality")
test.eq(Z.websdkint_clientParams, "_MyIOS_FIELD_Wrap_WEBSDK3ARGS3_040_clientParams")
test.raises(function() Z.OnShake = "x" end, "read-only")
