-- The resource paths and ciphers as game scripts see them. FIXTURES (the fixture folder) and
-- DEFAULT_FILLER are set by the C++ side. Returns the number of checks that ran.
local checks = 0
local function check(cond, what)
    if not cond then error("check failed: " .. what, 2) end
    checks = checks + 1
end
local function raises(fn, needle, what)
    local ok, err = pcall(fn)
    check(not ok and (needle == nil or tostring(err):find(needle, 1, true) ~= nil), what .. " (" .. tostring(err) .. ")")
end
-- A byte array's bytes as a Lua string, by indexing only.
local function text(b)
    local t = {}
    for i = 1, #b do t[i] = string.char(b[i]) end
    return table.concat(t)
end

local RP = Resource.ResourcePath
check(RP.isAndroid == true and RP.isEditor == false, "platform flags")
raises(function() RP.isAndroid = false end, "read-only", "isAndroid is read-only")
raises(function() RP.useAesNameHash = true end, "read-only", "useAesNameHash is read-only")
check(RP.GetMD5 == nil and RP.bIsHashFileName == nil, "GetMD5 and bIsHashFileName stay hidden")
check(RP.assetBundleSuffix == ".assetbundle", "default suffix")

RP.streamingRootPath = "pkg/"
RP.hashFileKey = "fk-7"
RP.InitEncrypt()
check(RP.hasHashFileKey and RP.isHashFileName and not RP.isEncrypt, "derived flags")
check(RP.streamingPath == "pkg/Android/", "bundle folder")
check(RP.GetStreamPath("lua") == "pkg/Android/70b2d5ed99d6b9c8873904993abc8d65.assetbundle", "file-name key rule")
check(RP.GetStreamPath("lua/luacore", nil) == "pkg/Android/lua/564d80b2bb35ab172e08c0cc2899b08c.assetbundle",
      "directory kept")
check(RP.GetHashFileName("ui/main/login") == "14acb24d66ad5bd5ff54d8abd0bd2beb", "hash file name, no suffix")
RP.SetResNameHashMap({["lua/luacore"] = "a1b2c3d4"})
check(RP.GetAesHashName("lua/luacore") == "a1b2c3d4", "name map set from a table")
RP.SetMergeFolderName("null", "cfg", "null")
check(RP.mergeSettingFolderName == "cfg", "merge folder names")

local eor = Resource.EorEncrypt.Instance
check(rawequal(eor, Resource.EorEncrypt.Instance), "one instance")
eor:InitMd5Key("paths-xor-key")
check(eor:IsXorEncrypt() and eor:isUseEncrypt(), "XOR mode")
local plain = text(AESEncryptScript.ReadAllBytes(FIXTURES .. "/stream.bin"))
local expected = text(AESEncryptScript.ReadAllBytes(FIXTURES .. "/xor.stream.bin"))
local whole = ByteArray.New(plain)
check(rawequal(eor:EorBytes(whole), whole), "EorBytes returns the same array")
check(text(whole) == expected, "whole-array XOR known answer")
local chunked, offset = {}, 0
for _, n in ipairs({1, 2047, 2048, 100, 5000}) do
    if offset >= #plain then break end
    local last = math.min(offset + n, #plain)
    local chunk = ByteArray.New(plain:sub(offset + 1, last))
    eor:EorBytes(chunk, 0, #chunk, offset)
    chunked[#chunked + 1] = text(chunk)
    offset = last
end
check(table.concat(chunked) == expected, "chunked range XOR equals the whole-array XOR")
local small = ByteArray.New("abcdef")
eor:EorBytes(small, -3, 6, 0)
eor:EorBytes(small, 0, 6, -1)
check(text(small) == "abcdef", "negative starts change nothing")
local decoded = eor:DecodeBytes(ByteArray.New(expected), "lua/luacore", nil)
check(text(decoded) == plain, "DecodeBytes in XOR mode")

eor:ResetEncrypt()
eor:SetAesFileHash('{"AES_Hash_Config":{"encryptBytes":"true"}}')
check(eor:IsAesEncrypt() and RP.isAesEncrypt, "AES mode from the game-setting text")
raises(function() eor:SetAesFileHash('{"AES_Hash_Config":') end, "SetAesFileHash", "bad JSON text")
raises(function() eor:SetAesFileHash('{}') end, "AES_Hash_Config", "missing AES object")
check(eor:GetResHashKey("lua/luacore") == "lua/luacore", "resource key text")
eor:ResetEncrypt()
local same = ByteArray.New("xyz")
check(rawequal(eor:DecodeBytes(same, "x", nil), same), "no mode keeps the array")
check(eor:DecodeBytes(nil, "x", nil) == nil, "nil stays nil")

local AES = AESEncryptScript
local line = AES.ReadAllText(FIXTURES .. "/text.txt")
if DEFAULT_FILLER then
    local b64 = AES.ReadAllText(FIXTURES .. "/aes-k5.text.b64")
    check(AES.EncryptStrToStr(line, "abcde") == b64, "EncryptStrToStr known answer")
    check(AES.DecryptStrToStr(b64, "abcde") == line, "DecryptStrToStr known answer")
end
local enc = AES.EncryptBytes(line, "k")
check(#enc % 16 == 0 and text(AES.DecryptBytes(enc, "k")) == line, "byte forms round-trip")
check(#AES.EncryptBytes("", "k") == 16, "empty input gives one block")
check(AES.DecryptBytes(enc, "wrong") == nil, "a wrong key gives nil")
check(AES.DecryptStrToStr("%%%", "k") == nil, "bad Base64 gives nil in the AES form")
check(AES.ConvertToBase64("foo") == "Zm9v" and AES.ConvertToBase64(ByteArray.New("foo")) == "Zm9v", "ConvertToBase64")
check(text(AES.ConvertFromBase64("Zm9v")) == "foo", "ConvertFromBase64")
raises(function() AES.ConvertFromBase64("Zg=") end, "Base-64", "malformed Base64 reaches the script")
raises(function() AES.CreateRijndael(nil) end, "missing", "CreateRijndael without a key")
check(AES.CreateRijndael("k") ~= nil, "CreateRijndael")
check(AES.BytesToString(AES.StringToBytes("ok")) == "ok", "UTF-8 conversions")
check(AES.CreateDir == nil and AES.WriteStream == nil, "internal helpers stay hidden")
check(AES.ReadAllBytes(FIXTURES .. "/missing.bin") == nil, "missing file gives nil")
check(Game == nil or Game.Plugin == nil or Game.Plugin.PlatformTools == nil, "PlatformTools stays hidden")

return checks
