// The networking wired into the script host's three entry points, exercised through the host's own
// registration list and fixed-step hook (its own executable: it links the whole host).
#include <gtest/gtest.h>

#include "engine/log/Logger.h"
#include "lua/Binding.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"
#include "net/gamenet/GameNetWork.h"
#include "net/gamenet/NetHostHooks.h"
#include "script_runtime/CustomLuaBinder.h"
#include "script_runtime/LuaRegistrationList.h"
#include "script_runtime/MainAppHooks.h"

namespace {

// Guards the wiring: after Install a host-made VM has the network classes and the decoder entry,
// and the fixed-step hook drives GameNetWork; after Remove none of it is left behind.
TEST(NetHostHooks, InstallAndRemove) {
    vessa::Logger::SetStderrEnabled(false);
    Game::Vek::NetHostHooks::Install();
    EXPECT_EQ(CustomLuaBinder::protoParser(),
              static_cast<lua_CFunction>(&Game::Vek::LuaProtoDataOptimal::ParserProto));
    ASSERT_TRUE(MainAppHooks::fixedStepUpdate);
    {
        lua::FileHook::Install(nullptr);
        lua::State state;
        lua::Registry reg(state);
        LuaRegistrationList::RunAll(reg);
        CustomLuaBinder::Bind(state);
        state.Start();
        state.DoString(
            "Game.Vek.LuaProtoData.SetProtoInfos({S1 = {{'a', 2}}})\n"
            "seen = 0\n"
            "Game.Vek.GameNetWork.Instance.onLuaMessage = function(list)\n"
            "  seen = Game.Vek.LuaProtoDataOptimal.ParserProto(list[1].cmd, list[1].buffer).a\n"
            "end");
        auto body = vessa::MakeByteArray(1);
        (*body)[0] = 9;
        Game::Vek::GameNetWork::Instance().OnGameMessage(1,
                                                         std::make_shared<Game::Vek::ByteBuffer>(1, 1, body));
        MainAppHooks::fixedStepUpdate(0.0f, 0.02f);
        EXPECT_EQ(state.DoString("return seen").front().AsInteger(), 9);
        Game::Vek::GameNetWork::Instance().Reset();
    }
    lua::FileHook::Install(nullptr);
    Game::Vek::LuaProtoData::RemoveAllProto();
    Game::Vek::NetHostHooks::Remove();
    EXPECT_EQ(CustomLuaBinder::protoParser(), nullptr);
    EXPECT_FALSE(MainAppHooks::fixedStepUpdate);
    vessa::Logger::SetStderrEnabled(true);
}

}  // namespace
