-- Packaged files on Android: plain file access to the packaged root fails, so the facade asks the
-- activity, with the path relative to the packaged root ("\" turned into "/", every occurrence of
-- the root cut); a relative or outside path goes unchanged but for its slashes.
local tools = Game.Vek.PhoneTools.Instance
local root = StandIns.PackagedRoot()
test.eq(tools.getStreamPath, root, "the packaged root with a closing slash")

local function asked(method)
    local calls = StandIns.Calls(method)
    return calls[#calls][1]
end

local bytes = tools:ReadApkFileBytes(root .. "PlatformAll/gamesetting.json")
test.eq(bytes:AsString(), '{"LoadVersion":"3"}')
test.eq(asked("ReadApkFileBytes"), "PlatformAll/gamesetting.json", "relative to the root")
local backslashed = (root .. "PlatformAll/gamesetting.json"):gsub("/", "\\")
test.eq(tools:ReadApkFileBytes(backslashed):AsString(), '{"LoadVersion":"3"}', "backslashes")
test.eq(asked("ReadApkFileBytes"), "PlatformAll/gamesetting.json")
tools:ReadApkFileBytes("Android\\lua\\luacore.assetbundle")
test.eq(asked("ReadApkFileBytes"), "Android/lua/luacore.assetbundle", "a relative path keeps all but its backslashes")
tools:ReadApkFileBytes("/data/outside.bin")
test.eq(asked("ReadApkFileBytes"), "/data/outside.bin", "an outside path goes unchanged")
tools:ReadApkFileBytes("a/" .. root .. "b")
test.eq(asked("ReadApkFileBytes"), "a/b", "every occurrence is cut")
test.eq(tools:ReadApkFileBytes(root .. "missing.bin"), nil, "a missing packaged file")

test.eq(tools:ReadApkFileText(root .. "PlatformAll/gamesetting.json", "UTF-8"), '{"LoadVersion":"3"}')
test.eq(StandIns.Calls("ReadApkFileText")[1].sig, "Ljava/lang/String;Ljava/lang/String;")
test.eq(tools:IsApkFileExist(root .. "Android/lua/luacore.assetbundle"), true)
test.eq(tools:IsApkFileExist(root .. "Android/lua/none.assetbundle"), false)
local list = tools:ListApkDirFiles(root .. "Android/lua")
test.eq(#list, 2)
test.eq(list[1], "Android/lua/luacore.assetbundle")
test.eq(list[2], "Android/lua/other.assetbundle")
test.eq(tools:ListApkDirFiles(root .. "NoSuchDir"), nil)

-- The activity's own failure: an encoding it does not know.
test.clearLogs()
test.eq(tools:ReadApkFileText(root .. "PlatformAll/gamesetting.json", "GBK"), nil)
test.ok(test.logged("----AndroidCall Exception----: java.io.UnsupportedEncodingException: GBK"))
