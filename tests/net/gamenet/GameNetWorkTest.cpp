// The connection manager with a recording client: the login gate and its batched flush, the raw
// and decoded hand-overs, handler failures, handlers of a VM that has gone, and the send rules.
#include "tests/net/gamenet/GameNetFixture.h"

namespace {

using Game::Vek::ByteBuffer;
using gamenet_test::GameNetFixture;

std::shared_ptr<ByteBuffer> Payload(uint32_t cmd, uint8_t byte) {
    auto b = std::make_shared<ByteBuffer>(cmd, 16);
    b->WriteByte(byte);
    return b;
}

struct FlushRow {
    float tick;
    float sendTickTime;
    int sendPackageCount;
    int held;
    std::vector<size_t> perStep;  // sends expected in each step after the gate opened
};

// Exact binary fractions, so the fixed-step time adds up without rounding.
const FlushRow kFlushRows[] = {
    {0.125f, 0.125f, 5, 12, {5, 5, 2, 0}},
    {0.03125f, 0.125f, 5, 7, {0, 0, 0, 5, 0, 0, 0, 2}},
    {0.125f, 0.125f, 3, 7, {3, 3, 1}},
    {0.25f, 0.125f, 5, 6, {5, 1}},
};

// Guards the gate: closed, gated sends are held (buffers alive) while immediate sends go at once;
// opened, held sends leave oldest first in batches of sendPackageCount per sendTickTime of
// fixed-step time, each buffer released once sent.
TEST_F(GameNetFixture, GateThenBatchedFlush) {
    for (const FlushRow& r : kFlushRows) {
        SCOPED_TRACE("tick " + std::to_string(r.tick) + " count " + std::to_string(r.sendPackageCount));
        net().Reset();
        auto sock = Fake();
        net().sendTickTime = r.sendTickTime;
        net().sendPackageCount = r.sendPackageCount;
        std::vector<std::shared_ptr<ByteBuffer>> held;
        for (int i = 0; i < r.held; ++i) {
            held.push_back(Payload(100 + i, static_cast<uint8_t>(i)));
            net().SendBuffer(100 + i, held.back());
        }
        auto sync = Payload(7, 77);
        net().SendSyncBuffer(7, sync);
        ASSERT_EQ(sock->sent.size(), 1u);
        EXPECT_EQ(sock->sent[0].cmd, 7u);
        EXPECT_EQ(sync->BufferType(), ByteBuffer::NoneByteBufferType);
        for (const auto& b : held) EXPECT_EQ(b->BufferType(), ByteBuffer::WriteByteBufferType);
        for (int i = 0; i < 10; ++i) net().Update(0, r.tick);
        EXPECT_EQ(sock->sent.size(), 1u) << "nothing leaves while the gate is closed";
        EXPECT_EQ(net().cacheTick, 0.0f);

        net().bLoginGameSus = true;
        size_t before = sock->sent.size();
        for (size_t step = 0; step < r.perStep.size(); ++step) {
            net().Update(0, r.tick);
            EXPECT_EQ(sock->sent.size() - before, r.perStep[step]) << "step " << step;
            before = sock->sent.size();
            if (step == 0) {
                net().SendSyncBuffer(8, Payload(8, 88));  // immediate sends go through mid-flush
                EXPECT_EQ(sock->sent.back().cmd, 8u);
                ++before;
            }
        }
        std::vector<uint32_t> order;
        for (const auto& s : sock->sent)
            if (s.cmd >= 100) order.push_back(s.cmd);
        ASSERT_EQ(order.size(), static_cast<size_t>(r.held));
        for (int i = 0; i < r.held; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], 100u + i);
        for (const auto& b : held) EXPECT_EQ(b->BufferType(), ByteBuffer::NoneByteBufferType);
        EXPECT_TRUE(net().m_listGameCProtoCache.empty());
    }
}

// Guards the default pace with the usual 0.02 s step: never more than 5 held sends in any 0.1 s.
TEST_F(GameNetFixture, DefaultPaceIsAtMostFivePerTenthOfASecond) {
    auto sock = Fake();
    for (int i = 0; i < 23; ++i) net().SendBuffer(200 + i, Payload(200 + i, 0));
    net().bLoginGameSus = true;
    std::vector<size_t> perStep;
    for (int step = 0; step < 40; ++step) {
        size_t before = sock->sent.size();
        net().Update(step * 0.02f, 0.02f);
        perStep.push_back(sock->sent.size() - before);
    }
    EXPECT_EQ(sock->sent.size(), 23u);
    for (size_t i = 0; i + 5 <= perStep.size(); ++i) {
        size_t window = 0;
        for (size_t k = i; k < i + 5; ++k) window += perStep[k];
        EXPECT_LE(window, 5u) << "steps " << i << " to " << i + 4;
    }
}

// Guards ClearCacheSendPackage: the held buffers are released and nothing is left to flush.
TEST_F(GameNetFixture, ClearCacheSendPackageReleasesHeldBuffers) {
    auto sock = Fake();
    std::vector<std::shared_ptr<ByteBuffer>> held = {Payload(1, 1), Payload(2, 2), Payload(3, 3)};
    for (size_t i = 0; i < held.size(); ++i) net().SendBuffer(static_cast<uint32_t>(i + 1), held[i]);
    net().ClearCacheSendPackage();
    for (const auto& b : held) EXPECT_EQ(b->BufferType(), ByteBuffer::NoneByteBufferType);
    net().bLoginGameSus = true;
    for (int i = 0; i < 10; ++i) net().Update(0, 0.1f);
    EXPECT_TRUE(sock->sent.empty());
}

// Guards the send rules: a released (or missing) buffer is a logged no-op, held or not; without a
// client the packet is lost with its line and the buffer released; NetLuaInterface keeps the low
// 16 bits of the command.
TEST_F(GameNetFixture, SendRules) {
    auto gone = Payload(7, 1);
    gone->Release();
    net().SendBuffer(7, gone);
    EXPECT_TRUE(Logged("E: send of a released buffer, cmd: 7"));
    EXPECT_TRUE(net().m_listGameCProtoCache.empty());

    auto a = Payload(5, 1), b = Payload(6, 2);
    net().SendBuffer(5, a);
    net().SendBuffer(6, b);
    a->Release();  // the script released a held buffer before the flush
    auto sock = Fake();
    net().bLoginGameSus = true;
    net().Update(0, 0.1f);
    ASSERT_EQ(sock->sent.size(), 1u);
    EXPECT_EQ(sock->sent[0].cmd, 6u);
    EXPECT_TRUE(Logged("E: send of a released buffer, cmd: 5"));
    net().SendSyncBuffer(9, nullptr);
    EXPECT_TRUE(Logged("E: send of a released buffer, cmd: 9"));
    EXPECT_EQ(sock->sent.size(), 1u);

    Run("Game.Vek.NetLuaInterface.SendMessage(65537)"
        " Game.Vek.NetLuaInterface.SendMessage(65538, Game.Vek.ByteBuffer.New(2, 0))"
        " Game.Vek.NetLuaInterface.SendSyncMessage(65539)");
    ASSERT_EQ(sock->sent.size(), 4u);
    EXPECT_EQ(sock->sent[1].cmd, 1u);
    EXPECT_EQ(sock->sent[2].cmd, 2u);
    EXPECT_EQ(sock->sent[3].cmd, 3u);
    EXPECT_TRUE(sock->sent[1].payload.empty());

    net().m_gameSocket.reset();
    auto lost = Payload(7, 1);
    net().SendBuffer(7, lost);
    EXPECT_TRUE(Logged("E: game socket is null : 7"));
    EXPECT_EQ(lost->BufferType(), ByteBuffer::NoneByteBufferType);
    net().SendSyncBuffer(8);
    EXPECT_TRUE(Logged("E: login game socket is null : 8"));
}

// Guards the raw hand-over: one list in arrival order with cmd, buffer and dataSize; a buffer the
// script pinned stays readable in a later step, the others are released.
TEST_F(GameNetFixture, RawHandOver) {
    Run("seen = {}\n"
        "GNW.onLuaMessage = function(list)\n"
        "  for i, e in ipairs(list) do seen[#seen + 1] = e.cmd .. ':' .. e.dataSize .. ':' .. "
        "e.buffer:ReadByte() end\n"
        "  list[2].buffer.bHoldRelease = true\n"
        "  kept = list[2].buffer\n"
        "end");
    auto p1 = Arrive(11, {1, 9}), p2 = Arrive(12, {2, 8, 7}), p3 = Arrive(13, {3});
    net().Update(0, 0.02f);
    EXPECT_TRUE(True("#seen == 3 and seen[1] == '11:2:1' and seen[2] == '12:3:2' and seen[3] == '13:1:3'"));
    EXPECT_TRUE(net().m_listMeassge.empty());
    EXPECT_EQ(p1->BufferType(), ByteBuffer::NoneByteBufferType);
    EXPECT_EQ(p3->BufferType(), ByteBuffer::NoneByteBufferType);
    net().Update(0, 0.02f);
    EXPECT_TRUE(True("kept:ReadByte() == 8 and kept.BufferType == 1"));
    Run("kept.bHoldRelease = false kept:Release()");
    EXPECT_EQ(p2->BufferType(), ByteBuffer::NoneByteBufferType);
}

// Guards raw mode without a handler: every packet of the step is released unseen.
TEST_F(GameNetFixture, RawWithoutHandlerReleases) {
    auto p1 = Arrive(1, {1}), p2 = Arrive(2, {2});
    net().Update(0, 0.02f);
    EXPECT_EQ(p1->BufferType(), ByteBuffer::NoneByteBufferType);
    EXPECT_EQ(p2->BufferType(), ByteBuffer::NoneByteBufferType);
    EXPECT_TRUE(net().m_listMeassge.empty());
}

// Guards the decoded hand-over: entries with cmd, protoTable (absent without a schema) and
// dataSize; a budget of 0 ms hands over exactly one packet per step, the default all of them.
TEST_F(GameNetFixture, DecodedHandOver) {
    Run("Game.Vek.LuaProtoData.SetProtoInfos({S21 = {{'hp', 6}, {'name', 10}}})\n"
        "calls = {}\n"
        "GNW.bUseLuaParser = false\n"
        "GNW.onLuaTableMessage = function(list)\n"
        "  local c = {}\n"
        "  for i, e in ipairs(list) do\n"
        "    local keys = 0 for _ in pairs(e) do keys = keys + 1 end\n"
        "    c[i] = {cmd = e.cmd, size = e.dataSize, t = e.protoTable, keys = keys}\n"
        "  end\n"
        "  calls[#calls + 1] = c\n"
        "end");
    std::vector<uint8_t> body = {0, 0, 1, 0, 0, 2, 'o', 'k'};
    net().parserTableWaitTime = 0;
    Arrive(21, body);
    Arrive(22, {5});
    Arrive(21, body);
    for (int i = 0; i < 3; ++i) net().Update(0, 0.02f);
    EXPECT_TRUE(True("#calls == 3 and #calls[1] == 1 and #calls[2] == 1 and #calls[3] == 1"));
    EXPECT_TRUE(
        True("calls[1][1].cmd == 21 and calls[1][1].t.hp == 256 and calls[1][1].t.name == 'ok'"
             " and calls[1][1].size == 8 and calls[1][1].keys == 3"));
    EXPECT_TRUE(
        True("calls[2][1].cmd == 22 and calls[2][1].t == nil and calls[2][1].keys == 2 and calls[2][1].size "
             "== 1"));
    EXPECT_TRUE(Logged("E: proto 22 define not found"));

    net().parserTableWaitTime = 50;
    Run("calls = {}");
    for (int i = 0; i < 3; ++i) Arrive(21, body);
    net().Update(0, 0.02f);
    EXPECT_TRUE(True("#calls == 1 and #calls[1] == 3 and calls[1][3].t.name == 'ok'"));
    EXPECT_TRUE(net().m_listMeassge.empty());
}

// Guards a failing handler in either mode: the failure and its traceback are logged and the
// packets of the step are released all the same.
TEST_F(GameNetFixture, FailingHandlersAreLoggedAndPacketsReleased) {
    Run("GNW.onLuaMessage = function(list) error('raw boom') end\n"
        "GNW.onLuaTableMessage = function(list) error('decoded boom') end");
    auto p = Arrive(1, {1});
    net().Update(0, 0.02f);
    EXPECT_TRUE(Logged("E: m_onLuaMessage error:"));
    EXPECT_TRUE(Logged("raw boom"));
    EXPECT_TRUE(Logged("stack traceback"));
    EXPECT_EQ(p->BufferType(), ByteBuffer::NoneByteBufferType);
    net().bUseLuaParser = false;
    auto q = Arrive(1, {1});
    net().Update(0, 0.02f);
    EXPECT_TRUE(Logged("E: m_onLuaTableMessage error:"));
    EXPECT_TRUE(Logged("decoded boom"));
    EXPECT_EQ(q->BufferType(), ByteBuffer::NoneByteBufferType);
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Guards handlers of a VM that was restarted: they read as unset (no call into a closed VM), the
// packets are still released, and the new VM's handlers work.
TEST_F(GameNetFixture, HandlersOfARestartedVmReadAsDead) {
    Run("GNW.onLuaMessage = function(list) end\n"
        "GNW.onLuaTableMessage = function(list) end\n"
        "GNW.onLuaTcpStateHandler = function(code, msg) end");
    NewState();  // the old VM is disposed
    auto p = Arrive(1, {1});
    net().Update(0, 0.02f);
    EXPECT_EQ(p->BufferType(), ByteBuffer::NoneByteBufferType);
    net().bUseLuaParser = false;
    auto q = Arrive(1, {1});
    net().Update(0, 0.02f);
    EXPECT_EQ(q->BufferType(), ByteBuffer::NoneByteBufferType);
    net().OnTcpStateHandler(103, "gone");
    EXPECT_TRUE(net().m_listMeassge.empty());

    net().bUseLuaParser = true;
    Run("n = 0 GNW.onLuaMessage = function(list) n = n + #list end");
    Arrive(1, {1});
    net().Update(0, 0.02f);
    EXPECT_TRUE(True("n == 1"));
}

// Guards an allocation failure while the list is built: no error leaves Update, the failure is
// logged, the packets are released and the stack is as it was.
TEST_F(GameNetFixture, AllocationFailureInTheHandOver) {
    Run("GNW.onLuaMessage = function(list) end");
    struct Fail {
        lua_Alloc real;
        void* ud;
    } fail;
    fail.real = lua_getallocf(L(), &fail.ud);
    auto p = Arrive(1, {1});
    lua_setallocf(
        L(),
        [](void* ud, void* ptr, size_t osize, size_t nsize) -> void* {
            auto* f = static_cast<Fail*>(ud);
            if (nsize > osize) return nullptr;
            return f->real(f->ud, ptr, osize, nsize);
        },
        &fail);
    EXPECT_NO_THROW(net().Update(0, 0.02f));
    lua_setallocf(L(), fail.real, fail.ud);
    EXPECT_TRUE(Logged("E: m_onLuaMessage error:not enough memory"));
    EXPECT_EQ(p->BufferType(), ByteBuffer::NoneByteBufferType);
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Guards the manager's script surface: fields, Instance identity and write-only handlers.
TEST_F(GameNetFixture, ScriptSurface) {
    EXPECT_TRUE(True(
        "GNW == Game.Vek.GameNetWork.Instance and GNW.useThread == false and GNW.bLoginGameSus == false"));
    EXPECT_TRUE(
        True("math.abs(GNW.sendTickTime - 0.1) < 1e-6 and GNW.sendPackageCount == 5 and GNW.bUseLuaParser"));
    EXPECT_TRUE(
        True("GNW.parserTableWaitTime == 50 and GNW.gameSocket == nil and GNW:CheckConnect() == false"));
    Run("GNW.onLuaMessage = function() end");
    EXPECT_TRUE(True("GNW.onLuaMessage == nil"));
    Run("GNW.bLoginGameSus = true GNW.sendPackageCount = 2");
    EXPECT_TRUE(net().bLoginGameSus);
    EXPECT_EQ(net().sendPackageCount, 2);
}

}  // namespace
