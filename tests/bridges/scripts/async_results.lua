-- Results that come back later: the stand-ins post one text per result from their native thread;
-- the engine delivers it on the main thread to "PhoneToolsObj".OnInvokeMethodCallback, and the
-- facade hands it unchanged to the script callback, in the order the results were posted.
local json = require "cjson"
local Z = ZtFixPhoneNameDefine
local tools = Game.Vek.PhoneTools.Instance

local got, onMain = {}, true
tools.onMethodCallBack = function(text)
    got[#got + 1] = text
    onMain = onMain and StandIns.OnMainThread()
end

-- Waits until the native thread posted, then lets one frame deliver; gives the texts received.
local function deliver()
    test.ok(StandIns.Flush(), "the native side posted in time")
    test.eq(#got, 0, "nothing arrives before the frame's message step")
    test.step()
    local texts = got
    got = {}
    return texts
end
local function decode(text)
    local envelope = json.decode(text)
    return envelope[Z.commonCall_methodName], json.decode(envelope[Z.commonCall_jsonParams])
end
local function one(what)
    local texts = deliver()
    test.eq(#texts, 1, what .. ": one result")
    return decode(texts[1])
end

StandIns.Set("batteryLevel", 42)
StandIns.Set("charging", true)
tools:GetBatteryStatus()
local name, p = one("battery")
test.eq(name, Z.OnBatteryChange)
test.eq(p[Z.current], 42)
test.eq(p[Z.total], 100)
test.eq(p[Z.isCharging], true)

StandIns.Set("wifiConnected", false)
tools:GetWifiStatus()
name, p = one("wifi")
test.eq(name, Z.OnWifiChange)
test.eq(p[Z.isConnect], true)
test.eq(p[Z.isConnectWifi], false)

tools:TakeHeadPhoto()
tools:SelectHeadPhoto()
local texts = deliver()
test.eq(#texts, 2, "two photos")
name, p = decode(texts[1])
test.eq(name, Z.OnHeadPhotoFinish)
test.eq(p[Z.actionType], 0, "taken first")
test.eq(p[Z.bSuccess], true)
test.ok(p[Z.rawPath]:find(StandIns.DataPath(), 1, true) == 1, "saved under the data path")
name, p = decode(texts[2])
test.eq(p[Z.actionType], 1, "then selected: the order is kept")

StandIns.Set("photoSucceeds", false)
tools:TakeCustomPhoto('{"size":3}')
name, p = one("custom photo")
test.eq(name, Z.OnCustomPhotoFinish)
test.eq(p[Z.bSuccess], false, "a cancelled photo")
test.eq(p[Z.content], '{"size":3}')
StandIns.Set("photoSucceeds", true)
tools:CutSmallCustomImage("{}")
name, p = one("cut")
test.eq(p[Z.bCut], true)

tools:SetPhotoParams('{"q":90}')
tools:GetPhotoParams()
name, p = one("photo params")
test.eq(name, Z.OnGetPhotoParams)
test.eq(p[Z.content], '{"q":90}')
tools:GetPhotoCropParams()
name, p = one("crop params")
test.eq(name, Z.OnGetPhotoCropParams)

StandIns.Set("recordSeconds", 4)
tools:StartRecordVoiceAMR("voice.amr")
tools:StopRecordVoiceAMR()
name, p = one("amr")
test.eq(name, Z.OnRecordVoiceEndAMR)
test.eq(p[Z.path], "voice.amr")
test.eq(p[Z.time], 4)
tools:StartRecordVoiceAMR("voice.amr")
tools:CancelRecordVoiceAMR()
tools:StopRecordVoiceAMR()
test.eq(#deliver(), 0, "a cancelled recording gives no result")

tools:StartRecordMp3("voice.mp3")
test.ok(test.logged("Log: voice.mp3"), "the MP3 path is logged")
tools:StopRecordMp3()
name, p = one("mp3")
test.eq(name, Z.OnRecordVoiceEndMP3)
test.eq(p[Z.path], "voice.mp3")

tools:CopyTextToClipboard("copied")
name, p = one("clipboard")
test.eq(name, Z.OnCopyTextToClipboard)
test.eq(p[Z.content], "copied")

StandIns.CustomMethod("share", "done")
tools:InvokeCustomExtendMethod("share", "{}", 12)
name, p = one("custom method")
test.eq(name, Z.OnInvokeCustomExtendMethod)
test.eq(p[Z.method], "share")
test.eq(p[Z.methodExist], true)
test.eq(p[Z.requestCode], 12)
test.eq(p[Z.retData], "done")

-- Shakes and battery changes are only reported while listened for.
StandIns.Shake(2.5)
test.eq(#deliver(), 0, "not listening for shakes")
tools:ListenShake(true)
StandIns.Shake(2.5)
name, p = one("shake")
test.eq(name, Z.OnShake)
test.near(p[Z.speed], 2.5, 1e-6)
Game.Vek.AndroidHelper.ListenBatteryChange(true)
StandIns.ChangeBattery(15, false)
name, p = one("battery change")
test.eq(p[Z.current], 15)
Game.Vek.AndroidHelper.ListenBatteryChange(false)
StandIns.ChangeBattery(14, false)
test.eq(#deliver(), 0, "no longer listening")

test.ok(onMain, "every result reached the script on the main thread")

-- Without a callback the results are dropped quietly.
tools.onMethodCallBack = nil
test.eq(tools.onMethodCallBack, nil)
test.clearLogs()
tools:GetBatteryStatus()
test.ok(StandIns.Flush())
test.step()
test.eq(#test.logLines(), 0, "dropped without a log line")
