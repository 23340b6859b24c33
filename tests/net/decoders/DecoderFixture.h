// A VM with the network classes registered, the script debugger log captured as lines ("E: ..." for
// error lines, "L: ..." for normal ones) and a dispatcher to flush lines queued for the main thread;
// helpers to register schemas from Lua text, build read buffers and run either decoder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "net/bytes/ByteBuffer.h"

namespace decoder_test {

// Deep equality of the values at a and b: same types, integers and floats kept apart, boxes by
// kind and text, tables key by key. *why names the first difference.
bool DeepEqual(lua_State* L, int a, int b, std::string* why = nullptr);

// The next free registry reference: equal before and after a piece of work when the work left no
// references behind.
int NextRegistryRef(lua_State* L);

class DecoderFixture : public ::testing::Test {
public:
    // A read buffer over a copy of the bytes (its array a little longer than the data, as pooled
    // bodies are).
    static std::shared_ptr<Game::Vek::ByteBuffer> Body(uint32_t cmd, const std::vector<uint8_t>& bytes);

protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* L() const { return state->L(); }
    // Game.Vek.LuaProtoData.SetProtoInfos(<luaTable>)
    void Schemas(const std::string& luaTable);
    // Runs the script predicate `pred` (an expression over t) on the value; false for nil.
    bool Holds(const lua::Value& t, const std::string& pred);
    // Runs the Lua statement(s) with `t` bound to the value.
    lua::Value Eval(const std::string& expr);
    // Binding decoder through its C++ entry; checks it pushed exactly one value.
    lua::Value Binding(uint32_t cmd, Game::Vek::ByteBuffer& b);
    // Stack decoder; nil when it pushed nothing; checks the stack top.
    lua::Value Stack(uint32_t cmd, Game::Vek::ByteBuffer& b);
    // Lines queued through the dispatcher reach the log.
    void DrainMainThread();
    bool Logged(const std::string& text) const;
    size_t CountLogged(const std::string& text) const;

    std::vector<std::string> lines;
    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

}  // namespace decoder_test
