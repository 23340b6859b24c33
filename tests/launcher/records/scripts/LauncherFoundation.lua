-- The launcher helpers as game scripts call them: ZlibCompress (a global), CustomLog and the
-- scene-object helpers as methods of scene objects. Returns the number of checks that ran, so the
-- host can tell a finished run from one that stopped early.
local checks = 0
local function check(cond, what)
    if not cond then error("check failed: " .. what, 2) end
    checks = checks + 1
end

-- ZlibCompress: texts, byte arrays (whole and ranges), failures.
local text = "hello \xE5\x90\xAF\xE5\x8A\xA8"
local packed = ZlibCompress.CompressString(text)
check(type(packed) == "string" and #packed > 0, "CompressString gives Base64 text")
check(ZlibCompress.DecompressString(packed) == text, "DecompressString round trip")
local bytes = ZlibCompress.CompressBytes("abcabcabcabc")
check(bytes ~= nil and bytes.Length > 2, "CompressBytes of a string gives a byte array")
local plain = ZlibCompress.DecompressBytes(bytes)
check(plain:ToLuaString() == "abcabcabcabc", "DecompressBytes round trip")
local part = ZlibCompress.DecompressBytes(ZlibCompress.CompressBytes("0123456789", 2, 3))
check(part:ToLuaString() == "234", "range form compresses the range only")
check(ZlibCompress.CompressBytes("abc", 2, 5) == nil, "a range outside the array gives nil")
check(ZlibCompress.DecompressBytes("definitely not zlib") == nil, "garbage gives nil")
local ok, err = pcall(ZlibCompress.DecompressString, "not base64!")
check(not ok and tostring(err):find("Base%-64") ~= nil, "non-Base64 text raises a script error")

-- CustomLog: switches readable and writable, lines behind them.
CustomLog.Loger("script line shown")
CustomLog.EnableLogNormal(false)
check(CustomLog.bLogNormal == false, "EnableLogNormal turns the switch")
CustomLog.Loger("script line hidden")
CustomLog.bLogNormal = true
check(CustomLog.bLogNormal == true, "the switch is writable")
CustomLog.LogerError("script error line")
check(CustomLog.isNoDebugLog() == false, "isNoDebugLog")

-- Scene-object helpers on a small tree.
local GameObject = VessaEngine.GameObject
local root = GameObject.New("Root")
local panel = GameObject.New("Panel")
panel.transform:SetParent(root.transform, false)
local button = GameObject.New("Button")
button.transform:SetParent(panel.transform, false)
panel:SetActive(false)
check(root:GetChild("Panel/Button") == button, "GetChild by path through an inactive object")
check(root.transform:GetChild("Panel") == panel, "GetChild on a transform")
check(root:GetChild("Missing") == nil, "GetChild miss gives nil")

button:SetLocalPosition(1, 2, 3)
check(button.transform.localPosition == Vector3.New(1, 2, 3), "SetLocalPosition with numbers")
button:Hide()
check(button.transform.localPosition.x == -2147483648 and button.activeSelf, "Hide moves off, stays active")
button:SetLocalPosition(Vector3.New(1, 2, 3))
check(button.transform.localPosition == Vector3.New(1, 2, 3), "SetLocalPosition with a vector shows it again")
root.transform:SetPosition(10, 0, 0)
button:SetPosition(Vector3.New(0, 0, 0))
check(button.transform.position == Vector3.New(0, 0, 0), "SetPosition sets the world position")

local template = GameObject.New("Item")
GameObject.New("Icon").transform:SetParent(template.transform, false)
root:SetGameObjectLayer(5)
local item = panel:AddChild(template)
check(item.name == "Item" and item.transform.parent == panel.transform, "AddChild names and places the copy")
check(item:GetChild("Icon") ~= nil, "AddChild copies the template's children")
root:SetChildLayer(8)
check(UtilsGameObj.GetGameObjChild(root, "Icon") ~= root, "GetGameObjChild finds a descendant")
check(UtilsGameObj.GetGameObjChild(root, "Nope") == root, "GetGameObjChild gives the root on a miss")

local other = GameObject.New("Other")
other.transform:SetPosition(3, 4, 5)
other:SetGameObjectParent(panel)
check(other.transform.parent == panel.transform, "SetGameObjectParent re-parents")
check(other.transform.position == Vector3.New(3, 4, 5), "SetGameObjectParent keeps the world position")

-- Settings and records reached from scripts.
check(Game.Plugin.GameSetting.zoneTag == "cn", "GameSetting.zoneTag")
check(VersionCode.isVersionCode(5, "MiKuLuaProfileAndUWASupport"), "VersionCode.isVersionCode")
check(VersionCode.VersionCodeEnum.UpdateLuaVMTo54 == 41, "VersionCode.VersionCodeEnum values")
check(PluginNameDefine.Debug_Fps_Keep_Show == "Debug_Fps_Keep_Show", "PluginNameDefine texts")
Resource.ResourceRecord.SetRecord("script/key", "v")
check(Resource.ResourceRecord.GetRecord("script/key") == "v", "ResourceRecord from scripts")
check(Resource.ResourceRecord.GetRecord("absent", "def") == "def", "ResourceRecord default")

return checks
