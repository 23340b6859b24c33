// The script contract as the scripts see it: the 28 build-symbol globals set before any script runs,
// the preloaded C modules in the host's order, the module paths of the exposed classes, the wait
// modules present from the start, and the fixed order of the folders' registrations.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "tests/script_runtime/vmhost/VmHostTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using vmhosttest::Probe;
using vmhosttest::StartedVm;

constexpr const char* kCheckSymbols = R"(
    local develop = ...
    local expected = {
        {"VESSA_EDITOR", false}, {"VESSA_ANDROID", true}, {"VESSA_IOS", false}, {"VESSA_WIN", false},
        {"VESSA_STANDALONE", false}, {"VESSA_WIN_PUBLISH", false}, {"EDITOR_LOAD", false},
        {"EDITOR_LOAD_UI", false}, {"VESSA_KELP_BUILD", false}, {"VESSA_DEVELOP_BUILD", develop},
        {"VESSA_WIN_DOWNLOAD_DEV", false}, {"VESSA_WIN_USE_BUNDLE_LUA", true},
        {"VESSA_EDITOR_SHENHE_MODE", false}, {"VESSA_TARNIX_BUILD", true}, {"VESSA_WIN_PUBLISH_GS", false},
        {"IS_USE_PCSDK", false}, {"ISPCSDK_Tamvo", false}, {"ISPCSDK_TamvoGS", false},
        {"ISPCSDK_TamvoGA", false}, {"ISPCSDK_QQGAME", false}, {"ISPCSDK_STEAM", false},
        {"ISPCSDK_YYGAME", false}, {"ISPCSDK_QIHOO", false}, {"ISPCSDK_SpringGame", false},
        {"ISPCSDK_ShunWang", false}, {"ISPCSDK_Game2144", false}, {"ENABLE_KELP", false},
        {"ENABLE_TARNIX", true},
    }
    local bad = {}
    for _, e in ipairs(expected) do
        local v = rawget(_G, e[1])
        if type(v) ~= "boolean" or v ~= e[2] then bad[#bad + 1] = e[1] .. "=" .. tostring(v) end
    end
    return #expected, table.concat(bad, ",")
)";

// Guards the build-symbol globals: each of the 28 is a boolean with this build's value (the
// development flag follows the engine's), already set when the core script is loaded.
TEST(ScriptContractTest, BuildSymbolGlobalsFromLua) {
    for (bool develop : {false, true}) {
        StartedVm vm;
        vessa::Application::set_isDebugBuild(develop);
        vm.Start(R"(
            TestProbe.Note(type(VESSA_ANDROID) .. "," .. type(ENABLE_TARNIX))
            function LuaCoreMain() end)");
        EXPECT_EQ(Probe::notes, std::vector<std::string>{"boolean,boolean"});
        lua::FunctionHandle check =
            vm.Run(std::string("return function(...) ") + kCheckSymbols + " end")[0].AsFunction();
        auto r = check.CallResults(develop);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].AsInteger(), 28);
        EXPECT_EQ(r[1].AsString(), "") << "develop=" << develop;
    }
}

// Guards the preloads: the thirteen modules in the host's order (the socket pair only while the
// socket switch is on), each opened by the VM's require.
TEST(ScriptContractTest, PreloadOrderFromLua) {
    const std::string all =
        "struct,lpeg,cjson,cjson.safe,pb,pb.io,pb.buffer,pb.conv,pb.slice,lsqlite3,lua_pack,socket.core,mime."
        "core";
    for (bool socket : {true, false}) {
        StartedVm vm;
        LuaConst::openLuaSocket = socket;
        vm.Start();
        auto r = vm.Run(R"(
            local order = TestProbe.PreloadOrder()
            local n = 0
            for name in pairs(package.preload) do n = n + 1 end
            for _, name in ipairs(order) do assert(require(name) ~= nil, name) end
            return table.concat(order, ","), n
        )");
        EXPECT_EQ(r[0].AsString(), socket ? all : all.substr(0, all.find(",socket.core")));
        EXPECT_EQ(r[1].AsInteger(), socket ? 13 : 11);
    }
}

// Guards the module paths: every exposed class sits under its namespace as nested tables (globals
// for classes without one), the wait modules exist before any script runs, and NameSpaceDefine
// names the framework namespace.
TEST(ScriptContractTest, ModulePathsFromLua) {
    StartedVm vm;
    vm.Start(R"(
        TestProbe.Note(type(LuaCoroutine) .. type(LuaLoadCoroutine) .. type(LuaUpdateCoroutine))
        function LuaCoreMain() end)");
    EXPECT_EQ(Probe::notes, std::vector<std::string>{"tabletabletable"});
    auto r = vm.Run(R"(
        local paths = {
            "Game.Vek.LuaManager", "Game.Vek.LuaLoader", "Game.Vek.Loom", "Game.Vek.LuaElements",
            "Game.Vek.LuaTypeCaster", "Game.Vek.LuaLoadAssetHelper", "Game.Vek.ClientErrorManager",
            "Game.Vek.CSGameIDPool", "Game.Vek.LuaProtoDataOptimal", "Game.Plugin.GameSetting",
            "Resource.ResourceRecord", "NameSpaceDefine", "LuaCheckEnum", "LuaCheckEnum2", "LuaCheckEnum3",
            "AppEditorLoad", "GameGlobal", "CustomLog", "ZlibCompress", "VessaEngine.TouchScreenKeyboard",
            "VessaEngine.TouchScreenKeyboard.Status", "System.Text.Encoding", "System.Numerics.BigInteger",
            "System.IO.Stream", "System.IO.FileStream", "System.Text.RegularExpressions.Regex",
            "System.Text.RegularExpressions.MatchCollection", "System.Text.RegularExpressions.Match",
            "System.Reflection.FieldInfo",
        }
        local missing = {}
        for _, path in ipairs(paths) do
            local t = _G
            for part in path:gmatch("[^.]+") do t = type(t) == "table" and t[part] or nil end
            if type(t) ~= "table" then missing[#missing + 1] = path end
        end
        return table.concat(missing, ","), NameSpaceDefine.GetNameSpace(), NameSpaceDefine.New() ~= nil
    )");
    EXPECT_EQ(r[0].AsString(), "");
    EXPECT_EQ(r[1].AsString(), "Game.Vek");
    EXPECT_TRUE(r[2].AsBool());
}

// Guards the one registration list: its fixed order, and a slot that throws is logged while the
// entries after it still register.
TEST(ScriptContractTest, RegistrationListOrderAndFailures) {
    const std::vector<std::string_view> order = {
        "engine",
        "launcher.settings",
        "launcher.log",
        "launcher.scene",
        "launcher.records",
        "launcher.resources",
        "launcher.loader",
        "launcher.update_ui",
        "launcher.startup",
        "script_api.text",
        "script_api.time",
        "script_api.numbers",
        "script_api.files",
        "script_api.events",
        "script_api.components",
        "script_api.idpool",
        "script_api.facade",
        "script_api.follow",
        "script_api.spatial",
        "script_api.cstools",
        "script_runtime",
        "net.bytes",
        "net.transport",
        "net.decoders",
        "net.gamenet",
        "net.downloads",
        "bridges",
        "render",
        "ui",
        "devtools",
    };
    EXPECT_EQ(LuaRegistrationList::Order(), order);
    EXPECT_FALSE(LuaRegistrationList::SetSlot("launcher.settings", [](lua::Registry&) {}));
    EXPECT_FALSE(LuaRegistrationList::SetSlot("nowhere", [](lua::Registry&) {}));

    StartedVm vm;
    vessa::test::LogCapture log;
    ASSERT_TRUE(
        LuaRegistrationList::SetSlot("net.gamenet", [](lua::Registry&) { throw std::runtime_error("net broke"); }));
    ASSERT_TRUE(
        LuaRegistrationList::SetSlot("ui", [](lua::Registry& reg) { reg.Constant("UiRegistered", true); }));
    vm.Start();
    EXPECT_TRUE(log.Has(vessa::LogType::Exception, "net broke"));
    EXPECT_TRUE(vm.Run("return UiRegistered")[0].AsBool());
}

}  // namespace
