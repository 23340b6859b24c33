// A scripted session against the loopback game server, once per client kind: the script connects,
// logs in (its early gated send waits for the gate), receives pushed frames (some compressed) raw
// and then decoded, answers each through the buffer API, and the server checks every frame.
#include "tests/net/gamenet/GameNetFixture.h"

#include "tests/net/fixture/GameServerFixture.h"

namespace {

using gamenet_test::GameNetFixture;
using vessa::test::GameServerFixture;
using vessa::test::ServerFrame;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

struct Writer {
    Bytes b;
    Writer& U16(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Writer& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
    Writer& Str(const std::string& s) {
        U16(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// S200: id, name, items {k, v}.
Bytes Hero(uint32_t id, const std::string& name, const std::vector<std::pair<uint32_t, std::string>>& items) {
    Writer w;
    w.U32(id).Str(name).U16(static_cast<uint32_t>(items.size()));
    for (const auto& [k, v] : items) w.U16(k).Str(v);
    return w.b;
}

const char* kScript = R"lua(
local P = Game.Vek.LuaProtoData
local Opt = Game.Vek.LuaProtoDataOptimal
P.SetProtoInfos({
  S200 = {{'id', 7}, {'name', 10}, {'items', 11, 'Item'}},
  S201 = {{'ok', 6}},
  Item = {{'k', 4}, {'v', 10}},
})
session = {connected = false, replies = 0, decodedReplies = 0, sizes = {}, events = {}}
local function answer(t)
  local out = Game.Vek.ByteBuffer.New(300, 0)
  out:WriteInt(t.id + 1)
  out:WriteString(t.name .. '!')
  out:WriteUShort(#t.items)
  for _, item in ipairs(t.items) do out:WriteUShort(item.k) out:WriteString(item.v) end
  return out
end
GNW.onLuaTcpStateHandler = function(code, msg) session.events[#session.events + 1] = code .. ' ' .. msg end
GNW.onLuaMessage = function(list)
  for _, e in ipairs(list) do
    session.sizes[#session.sizes + 1] = e.dataSize
    local t = Opt.ParserProto(e.cmd, e.buffer)
    if e.cmd == 201 and t.ok == 1 then
      GNW.bLoginGameSus = true
    elseif e.cmd == 200 then
      GNW:SendBuffer(300, answer(t))
      session.replies = session.replies + 1
    end
  end
end
GNW.onLuaTableMessage = function(list)
  for _, e in ipairs(list) do
    local out = Game.Vek.ByteBuffer.New(301, 16)
    out:WriteInt(e.protoTable.id * 2)
    out:WriteByte(e.dataSize)
    Game.Vek.NetLuaInterface.SendSyncMessage(301, out)
    session.decodedReplies = session.decodedReplies + 1
  end
end
function start(host, port)
  GNW:ConnectGame(host, port, function()
    session.connected = true
    local early = Game.Vek.ByteBuffer.New(50, 0)
    early:WriteString('before login')
    GNW:SendBuffer(50, early)            -- held: the gate is still closed
    local login = Game.Vek.ByteBuffer.New(1, 0)
    login:WriteString('hero')
    login:WriteInt(7)
    GNW:SendSyncBuffer(1, login)         -- goes at once
  end)
end
)lua";

class EndToEnd : public GameNetFixture, public ::testing::WithParamInterface<bool> {};

// Guards the whole road for each client kind: framing both ways, compressed bodies, the gate
// holding an early send until login, raw and decoded hand-overs, replies built with ByteBuffer.
TEST_P(EndToEnd, ScriptedSession) {
    GameServerFixture server;
    ASSERT_TRUE(server.ok());
    net().useThread = GetParam();
    Run(kScript);
    Run("start('127.0.0.1', " + std::to_string(server.port()) + ")");
    auto conn = server.Accept();
    ASSERT_TRUE(conn);
    ASSERT_TRUE(Pump([&] { return True("session.connected"); }));

    auto login = conn->ReadFrame(2s);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->cmd, 1u);
    EXPECT_EQ(login->payload, (Writer().Str("hero").U32(7).b));
    EXPECT_FALSE(conn->ReadFrame(100ms)) << "the early gated send waits for the login";

    ASSERT_TRUE(conn->Send(ServerFrame(201, Writer().U32(1).b)));
    ASSERT_TRUE(Pump([&] { return net().bLoginGameSus && net().m_listGameCProtoCache.empty(); }));
    auto early = conn->ReadFrame(2s);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->cmd, 50u);
    EXPECT_EQ(early->payload, Writer().Str("before login").b);

    std::vector<Bytes> heroes = {Hero(10, "ann", {{1, "sword"}}), Hero(20, "bob", {}),
                                 Hero(30, std::string(300, 'c'), {{2, "x"}, {3, std::string(500, 'y')}})};
    ASSERT_TRUE(conn->Send(ServerFrame(200, heroes[0])));
    ASSERT_TRUE(conn->Send(ServerFrame(200, heroes[1], true)));
    ASSERT_TRUE(conn->Send(ServerFrame(200, heroes[2], true)));
    ASSERT_TRUE(Pump([&] { return True("session.replies == 3") && net().m_listGameCProtoCache.empty(); }));
    EXPECT_TRUE(True("session.sizes[1] == 4 and session.sizes[2] == " + std::to_string(heroes[0].size()) +
                     " and session.sizes[3] == " + std::to_string(heroes[1].size()) +
                     " and session.sizes[4] == " + std::to_string(heroes[2].size())))
        << "dataSize is the inflated size";
    std::vector<Bytes> expected = {Writer().U32(11).Str("ann!").U16(1).U16(1).Str("sword").b,
                                   Writer().U32(21).Str("bob!").U16(0).b,
                                   Writer()
                                       .U32(31)
                                       .Str(std::string(300, 'c') + "!")
                                       .U16(2)
                                       .U16(2)
                                       .Str("x")
                                       .U16(3)
                                       .Str(std::string(500, 'y'))
                                       .b};
    for (const Bytes& want : expected) {
        auto f = conn->ReadFrame(2s);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cmd, 300u);
        EXPECT_EQ(f->payload, want);
    }

    Run("GNW.bUseLuaParser = false");
    ASSERT_TRUE(conn->Send(ServerFrame(200, heroes[0], true)));
    ASSERT_TRUE(conn->Send(ServerFrame(200, heroes[1])));
    ASSERT_TRUE(Pump([&] { return True("session.decodedReplies == 2"); }));
    for (const Bytes& want : {Writer().U32(20).b, Writer().U32(40).b}) {
        auto f = conn->ReadFrame(2s);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cmd, 301u);
        ASSERT_EQ(f->payload.size(), 5u);
        EXPECT_EQ(Bytes(f->payload.begin(), f->payload.begin() + 4), want);
    }

    Run("GNW:Disconnect('done')");
    EXPECT_TRUE(True("session.events[#session.events] == '103 done'"));
    EXPECT_TRUE(conn->WaitPeerClosed());
    EXPECT_FALSE(Logged("E: ")) << "no error line on the whole road";
}

INSTANTIATE_TEST_SUITE_P(Clients, EndToEnd, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Threaded") : std::string("Polled");
});

}  // namespace
