// The connection manager under test: a VM with the network classes registered, the script
// debugger log captured as lines ("E: ..." errors, "L: ..." normal lines), a frame loop for the
// transport's main-thread events, and a recording client that stands in for the transport where a
// test is about the manager alone (it records every frame sent and reports itself connected).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "net/gamenet/GameNetWork.h"
#include "net/transport/TcpLuaSocket.h"

namespace gamenet_test {

struct RecordingSocket : Game::Vek::TcpLuaSocket {
    struct Sent {
        uint32_t cmd;
        std::vector<uint8_t> payload;
    };
    std::vector<Sent> sent;
    ConnectState state = ConnectState::Connected;

    ConnectState connectState() const override { return state; }
    bool bConnected() const override { return state == ConnectState::Connected; }
    void SendMessage(uint32_t cmd, const std::shared_ptr<Game::Vek::ByteBuffer>& b) override {
        const auto& s = b->GetStreamBytes();
        sent.push_back({cmd, s ? std::vector<uint8_t>(s->begin(), s->begin() + b->intWriteIndex())
                               : std::vector<uint8_t>()});
    }
};

class GameNetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Game::Vek::GameNetWork& net() { return Game::Vek::GameNetWork::Instance(); }
    lua_State* L() const { return state->L(); }
    // A fresh VM (the old one disposed first), with the network classes registered.
    void NewState();
    void Run(const std::string& chunk) { state->DoString(chunk, "@gamenet.lua"); }
    lua::Value Eval(const std::string& expr);
    bool True(const std::string& expr) { return Eval(expr).AsBool(); }
    // Installs the recording client as the manager's client.
    std::shared_ptr<RecordingSocket> Fake();
    // A received packet with the given body, appended to the manager's received list.
    std::shared_ptr<Game::Vek::ByteBuffer> Arrive(uint32_t cmd, const std::vector<uint8_t>& body);
    bool Logged(const std::string& text) const;
    // Frames (the transport's main-thread events) and manager steps until `done` or the deadline.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

    std::vector<std::string> lines;
    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

}  // namespace gamenet_test
