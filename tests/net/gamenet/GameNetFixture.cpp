#include "tests/net/gamenet/GameNetFixture.h"

#include <cstring>
#include <thread>

#include "engine/log/Logger.h"
#include "launcher/log/CustomLog.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/bytes/WireSettings.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/LuaProtoData.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"
#include "script_runtime/Loom.h"

namespace gamenet_test {

void GameNetFixture::SetUp() {
    vessa::Logger::SetStderrEnabled(false);
    CustomLog::ResetForTests();
    CustomLog::SetDebuggerLog({[this](vessa::LogType type, std::string_view msg) {
                                   lines.push_back(std::string(type == vessa::LogType::Log ? "L: " : "E: ") +
                                                   std::string(msg));
                               },
                               [](bool) {}});
    Game::Vek::WireSettings::ResetDefaults();
    Game::Vek::WireSettings::intThreadSleepTime = 2;
    Game::Vek::LuaProtoData::RemoveAllProto();
    net().Reset();
    player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    NewState();
}

void GameNetFixture::TearDown() {
    net().Reset();
    state.reset();
    lua::FileHook::Install(nullptr);
    Game::Vek::LuaProtoData::RemoveAllProto();
    Game::Vek::Loom::Clear();
    player.reset();
    Game::Vek::ByteMemoryCache::set_useLock(false);
    CustomLog::ResetForTests();
    Game::Vek::WireSettings::ResetDefaults();
    vessa::Logger::SetStderrEnabled(true);
}

void GameNetFixture::NewState() {
    state.reset();
    lua::FileHook::Install(nullptr);
    state = std::make_unique<lua::State>();
    lua::Registry reg(*state);
    RegisterNetBytes(reg);
    RegisterNetTransport(reg);
    RegisterNetDecoders(reg);
    RegisterNet(reg);
    state->Start();
    Run("GNW = Game.Vek.GameNetWork.Instance");
}

lua::Value GameNetFixture::Eval(const std::string& expr) {
    auto r = state->DoString("return " + expr, "@gamenet.lua");
    return r.empty() ? lua::Value() : r.front();
}

std::shared_ptr<RecordingSocket> GameNetFixture::Fake() {
    auto s = std::make_shared<RecordingSocket>();
    net().m_gameSocket = s;
    return s;
}

std::shared_ptr<Game::Vek::ByteBuffer> GameNetFixture::Arrive(uint32_t cmd,
                                                              const std::vector<uint8_t>& body) {
    auto data = Game::Vek::ByteMemoryCache::GetBytes(static_cast<int>(body.size()));
    if (!body.empty()) std::memcpy(data->data(), body.data(), body.size());
    auto b = std::make_shared<Game::Vek::ByteBuffer>(cmd, static_cast<int>(body.size()), data);
    net().OnGameMessage(cmd, b);
    return b;
}

bool GameNetFixture::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    float t = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        player->Step(0.02);
        net().Update(t += 0.02f, 0.02f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool GameNetFixture::Logged(const std::string& text) const {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace gamenet_test
