// Both game-server clients against the loopback fixture: one table of wire cases run on each.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "launcher/log/CustomLog.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/transport/TcpSocketClient.h"
#include "net/transport/TcpThreadSocketClient.h"
#include "tests/net/fixture/GameServerFixture.h"

using namespace Game::Vek;
using namespace std::chrono_literals;
using vessa::test::GameServerFixture;
using vessa::test::ServerFrame;
using vessa::test::ServerHeader;

namespace {

struct Received {
    uint32_t cmd;
    std::vector<uint8_t> body;
};

struct Harness {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    std::shared_ptr<TcpClientBase> client;
    std::vector<Received> got;
    std::vector<std::pair<int, std::string>> events;
    std::vector<std::string> order;  // "p<cmd>" per packet, "e<code>" per event, as they came
    bool connected = false;

    explicit Harness(bool threaded) {
        WireSettings::ResetDefaults();
        WireSettings::intThreadSleepTime = 2;
        if (threaded) {
            client = TcpThreadSocketClient::Create("t");
        } else {
            client = TcpSocketClient::Create("p");
        }
        Attach();
    }
    ~Harness() {
        client->Close();
        client.reset();
        ByteMemoryCache::set_useLock(false);
    }
    void Attach() {
        client->set_onMessage([this](uint32_t cmd, std::shared_ptr<ByteBuffer> b) {
            auto* p = b->ReadPointer();
            got.push_back({cmd, std::vector<uint8_t>(p, p + b->intReadDataSize())});
            order.push_back("p" + std::to_string(cmd));
            b->Release();
        });
        client->set_onStateHandler([this](int code, const std::string& msg) {
            events.emplace_back(code, msg);
            order.push_back("e" + std::to_string(code));
        });
        client->set_onConnected([this] { connected = true; });
    }
    // Runs frames (each also updates the client) until `done` or the deadline.
    template <class F>
    bool PumpUntil(F&& done, std::chrono::milliseconds limit = 3000ms) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            player.Step(1.0 / 30);
            client->Update(0, 0);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    std::unique_ptr<vessa::test::GameConnection> Connect(GameServerFixture& server) {
        client->SendConnect(server.host(), server.port(), 4);
        auto conn = server.Accept();
        EXPECT_TRUE(conn);
        EXPECT_TRUE(PumpUntil([&] { return connected; }));
        return conn;
    }
};

// A loopback listener that never accepts, with its accept queue filled: a further connect to it
// stays in progress (the kernel drops its handshake) until cancelled.
struct StalledListener {
    int fd = -1;
    int port = 0;
    std::vector<int> fillers;
    StalledListener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 0) != 0) return;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        for (int i = 0; i < 3; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), len);
            fillers.push_back(c);
        }
        std::this_thread::sleep_for(50ms);
    }
    ~StalledListener() {
        for (int c : fillers) ::close(c);
        if (fd >= 0) ::close(fd);
    }
};

struct TransportTest : ::testing::TestWithParam<bool> {
    void SetUp() override { vessa::Logger::SetStderrEnabled(false); }
    void TearDown() override { vessa::Logger::SetStderrEnabled(true); }
};

// Frames arriving whole, split at every byte, several per segment, empty and compressed.
TEST_P(TransportTest, ReceiveCases) {
    GameServerFixture server;
    ASSERT_TRUE(server.ok());
    Harness h(GetParam());
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    EXPECT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::Connected);
    EXPECT_EQ(h.client->intFailConnectCount(), 0);

    std::vector<uint8_t> golden = {0, 0, 0, 10, 0, 101, 0, 1, 2, 3};
    ASSERT_TRUE(conn->Send(golden));
    ASSERT_TRUE(h.PumpUntil([&] { return h.got.size() == 1; }));
    EXPECT_EQ(h.got[0].cmd, 101u);
    EXPECT_EQ(h.got[0].body, (std::vector<uint8_t>{1, 2, 3}));

    std::vector<size_t> everyByte;
    for (size_t i = 1; i < golden.size(); ++i) everyByte.push_back(i);
    ASSERT_TRUE(conn->SendSplit(golden, everyByte, 2ms));
    ASSERT_TRUE(h.PumpUntil([&] { return h.got.size() == 2; }));
    EXPECT_EQ(h.got[1].body, (std::vector<uint8_t>{1, 2, 3}));

    std::vector<uint8_t> three;
    for (uint32_t c : {7u, 8u, 9u}) {
        auto f = ServerFrame(c, {static_cast<uint8_t>(c)});
        three.insert(three.end(), f.begin(), f.end());
    }
    auto empty = ServerFrame(10, {});
    three.insert(three.end(), empty.begin(), empty.end());
    std::vector<uint8_t> big(50000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    auto zipped = ServerFrame(11, big, true);
    three.insert(three.end(), zipped.begin(), zipped.end());
    ASSERT_TRUE(conn->SendSplit(three, {3, 20, 40}, 2ms));
    ASSERT_TRUE(h.PumpUntil([&] { return h.got.size() == 7; }));
    EXPECT_EQ(h.got[2].cmd, 7u);
    EXPECT_EQ(h.got[4].cmd, 9u);
    EXPECT_EQ(h.got[5].cmd, 10u);
    EXPECT_TRUE(h.got[5].body.empty());
    EXPECT_EQ(h.got[6].body, big);
    EXPECT_TRUE(h.events.empty());
}

// The 4-byte command layout in both directions.
TEST_P(TransportTest, FourByteCommands) {
    GameServerFixture server;
    Harness h(GetParam());
    WireSettings::intCmdBytesLen = 4;
    WireSettings::intRecvHeadLen = 9;
    WireSettings::intSendHeadLen = 6;
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    ASSERT_TRUE(conn->Send(ServerFrame(70000, {5})));
    ASSERT_TRUE(h.PumpUntil([&] { return h.got.size() == 1; }));
    EXPECT_EQ(h.got[0].cmd, 70000u);
    auto payload = std::make_shared<ByteBuffer>(1, 0);
    payload->WriteByte(9);
    h.client->SendMessage(80000, payload);
    auto f = conn->ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->length, 7u);
    EXPECT_EQ(f->cmd, 80000u);
    payload->Release();
}

// A 3-byte payload with command 300 goes out as 0, 7, 1, 44 and the payload.
TEST_P(TransportTest, SendFrame) {
    GameServerFixture server;
    Harness h(GetParam());
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    auto b = std::make_shared<ByteBuffer>(999, 0);
    b->WriteByte(1);
    b->WriteByte(2);
    b->WriteByte(3);
    h.client->SendMessage(300, b);
    EXPECT_EQ(b->BufferType(), ByteBuffer::WriteByteBufferType);  // the caller's buffer is left alone
    auto f = conn->ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->length, 7u);
    EXPECT_EQ(f->cmd, 300u);
    EXPECT_EQ(f->payload, (std::vector<uint8_t>{1, 2, 3}));
    // A payload too long for the 16-bit frame length is refused, never sent wrapped.
    auto huge = std::make_shared<ByteBuffer>(1, 70000);
    huge->WriteBuffBytes(vessa::MakeByteArray(70000));
    h.client->SendMessage(5, huge);
    EXPECT_FALSE(conn->ReadFrame(100ms));
    EXPECT_TRUE(h.events.empty());
    b->Release();
    huge->Release();
}

// Broken frames end the connection with event 103 instead of a huge allocation or a stuck client.
TEST_P(TransportTest, BrokenFramesDisconnect) {
    std::vector<uint8_t> badZip = ServerHeader(7 + 4, 12, 1);
    badZip.insert(badZip.end(), {1, 2, 3, 4});
    std::vector<uint8_t> cmdZero = ServerHeader(7 + 2, 0, 0);
    cmdZero.insert(cmdZero.end(), {1, 2});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"total below header", ServerHeader(3, 5, 0)},
        {"huge total", ServerHeader(0x7FFFFFF0, 5, 0)},
        {"command 0 with a body", cmdZero},
        {"corrupt zlib", badZip},
    };
    for (auto& c : cases) {
        GameServerFixture server;
        Harness h(GetParam());
        auto conn = h.Connect(server);
        ASSERT_TRUE(conn) << c.name;
        ASSERT_TRUE(conn->Send(c.bytes)) << c.name;
        ASSERT_TRUE(h.PumpUntil([&] { return !h.events.empty(); })) << c.name;
        EXPECT_EQ(h.events[0].first, 103) << c.name;
        EXPECT_EQ(h.events[0].second, "===Socket Receive Data Execption====") << c.name;
        EXPECT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::Disconnect) << c.name;
        EXPECT_TRUE(h.got.empty()) << c.name;
    }
}

// Good frames before a bad one, in the same segment or 10 ms earlier, all reach the handler in
// order before event 103; the client logs why it broke the connection.
TEST_P(TransportTest, PacketsBeforeABadFrameAreDelivered) {
    std::vector<uint8_t> badZip = ServerHeader(7 + 4, 12, 1);
    badZip.insert(badZip.end(), {1, 2, 3, 4});
    std::vector<uint8_t> cmdZero = ServerHeader(7 + 2, 0, 0);
    cmdZero.insert(cmdZero.end(), {1, 2});
    std::vector<uint8_t> varied(3000);
    for (size_t i = 0; i < varied.size(); ++i) varied[i] = static_cast<uint8_t>((i * 31) ^ (i >> 3));
    std::vector<uint8_t> truncatedZip = ServerFrame(13, varied, true);
    truncatedZip.resize(truncatedZip.size() - 5);
    uint8_t* len = truncatedZip.data();
    uint32_t total = static_cast<uint32_t>(truncatedZip.size());
    len[0] = static_cast<uint8_t>(total >> 24), len[1] = static_cast<uint8_t>(total >> 16);
    len[2] = static_cast<uint8_t>(total >> 8), len[3] = static_cast<uint8_t>(total);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"total below header", ServerHeader(3, 5, 0), "bad frame length 3"},
        {"total near 2^31", ServerHeader(0x7FFFFFF0, 5, 0), "bad frame length"},
        {"over the receive cap", ServerHeader(WireSettings::intMaxRecvFrameLen + 1, 5, 0), "bad frame length"},
        {"command 0 with a body", cmdZero, "command 0"},
        {"garbage zlib", badZip, "does not inflate"},
        {"truncated zlib", truncatedZip, "does not inflate"},
    };
    std::vector<std::string> errors;
    CustomLog::SetDebuggerLog({[&](vessa::LogType type, std::string_view m) {
                                   if (type == vessa::LogType::Error) errors.emplace_back(m);
                               },
                               [](bool) {}});
    for (auto gap : {0ms, 10ms}) {
        for (auto& c : cases) {
            std::string name = std::string(c.name) + (gap.count() ? " after a gap" : "");
            errors.clear();
            GameServerFixture server;
            Harness h(GetParam());
            auto conn = h.Connect(server);
            ASSERT_TRUE(conn) << name;
            std::vector<uint8_t> good;
            for (uint32_t cmd : {31u, 32u, 33u}) {
                auto f = ServerFrame(cmd, {static_cast<uint8_t>(cmd)}, cmd == 32);
                good.insert(good.end(), f.begin(), f.end());
            }
            if (gap.count()) {
                ASSERT_TRUE(conn->Send(good)) << name;
                std::this_thread::sleep_for(gap);
                ASSERT_TRUE(conn->Send(c.bytes)) << name;
            } else {
                good.insert(good.end(), c.bytes.begin(), c.bytes.end());
                ASSERT_TRUE(conn->Send(good)) << name;
            }
            ASSERT_TRUE(h.PumpUntil([&] { return !h.events.empty(); })) << name;
            h.PumpUntil([] { return false; }, 50ms);
            EXPECT_EQ(h.order, (std::vector<std::string>{"p31", "p32", "p33", "e103"})) << name;
            EXPECT_EQ(h.events[0].second, "===Socket Receive Data Execption====") << name;
            EXPECT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::Disconnect) << name;
            bool logged = false;
            for (auto& e : errors) logged = logged || e.find(c.reason) != std::string::npos;
            EXPECT_TRUE(logged) << name;
        }
    }
    CustomLog::ResetForTests();
}

// A handler that disconnects on the first of several queued packets gets no further packet, and
// the client's own DoDisconnect reports only its text.
TEST_P(TransportTest, HandlerDisconnectDeliversNothingAfter) {
    GameServerFixture server;
    Harness h(GetParam());
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    h.client->set_onMessage([&](uint32_t cmd, std::shared_ptr<ByteBuffer> b) {
        h.order.push_back("p" + std::to_string(cmd));
        b->Release();
        h.client->DoDisconnect("stop");
    });
    std::vector<uint8_t> bytes;
    for (uint32_t cmd : {41u, 42u}) {
        auto f = ServerFrame(cmd, {1});
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    bytes.insert(bytes.end(), {0, 0, 0, 3, 0, 5, 0});  // and a bad frame
    ASSERT_TRUE(conn->Send(bytes));
    ASSERT_TRUE(h.PumpUntil([&] { return !h.order.empty(); }));
    h.PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(h.order, (std::vector<std::string>{"p41", "e103"}));
    ASSERT_EQ(h.events.size(), 1u);
    EXPECT_EQ(h.events[0].second, "stop");
}

// DoDisconnect reports 103 with its text once; nothing follows from that client.
TEST_P(TransportTest, DoDisconnect) {
    GameServerFixture server;
    Harness h(GetParam());
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    h.client->DoDisconnect("bye");
    ASSERT_EQ(h.events.size(), 1u);
    EXPECT_EQ(h.events[0], (std::pair<int, std::string>{103, "bye"}));
    conn->Send(ServerFrame(5, {1}));
    h.PumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(h.got.empty());
    EXPECT_EQ(h.events.size(), 1u);
    EXPECT_TRUE(conn->WaitPeerClosed());
}

// A refused connect counts a failure and reports 102; a later successful connect resets the count.
TEST_P(TransportTest, RefusedConnect) {
    int deadPort;
    {
        GameServerFixture gone;
        deadPort = gone.port();
    }
    Harness h(GetParam());
    h.client->SendConnect("127.0.0.1", deadPort, 4);
    ASSERT_TRUE(h.PumpUntil([&] { return !h.events.empty(); }));
    EXPECT_EQ(h.events[0].first, 102);
    EXPECT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::ConnectFail);
    EXPECT_EQ(h.client->intFailConnectCount(), 1);
    GameServerFixture server;
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    EXPECT_EQ(h.client->intFailConnectCount(), 0);
}

// A send while the connect is still in progress fails the send and ends the attempt: one event
// 102, state OffLine, no connect failure counted, and nothing more from the abandoned connect.
TEST_P(TransportTest, SendWhileConnecting) {
    StalledListener stalled;
    ASSERT_GT(stalled.port, 0);
    Harness h(GetParam());
    h.client->SendConnect("127.0.0.1", stalled.port, 4);
    ASSERT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::Connnecting);
    auto b = std::make_shared<ByteBuffer>(1, 0);
    b->WriteByte(1);
    h.client->SendMessage(2, b);
    b->Release();
    h.PumpUntil([] { return false; }, 300ms);
    ASSERT_EQ(h.events.size(), 1u);
    EXPECT_EQ(h.events[0].first, 102);
    EXPECT_EQ(h.client->connectState(), TcpLuaSocket::ConnectState::OffLine);
    EXPECT_EQ(h.client->intFailConnectCount(), 0);
    EXPECT_FALSE(h.connected);
}

// The polled client delivers at most maxReceivePerFrame packets per update.
TEST(TransportPolled, MaxReceivePerFrame) {
    vessa::Logger::SetStderrEnabled(false);
    GameServerFixture server;
    Harness h(false);
    auto conn = h.Connect(server);
    ASSERT_TRUE(conn);
    WireSettings::maxReceivePerFrame = 2;
    std::vector<uint8_t> five;
    for (int i = 0; i < 5; ++i) {
        auto f = ServerFrame(20 + i, {1});
        five.insert(five.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(conn->Send(five));
    ASSERT_TRUE(conn->WaitSent());  // all five frames are at the client before counting
    h.client->Update(0, 0);
    EXPECT_EQ(h.got.size(), 2u);
    h.client->Update(0, 0);
    EXPECT_EQ(h.got.size(), 4u);
    h.client->Update(0, 0);
    EXPECT_EQ(h.got.size(), 5u);
    vessa::Logger::SetStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(BothClients, TransportTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Threaded" : "Polled"; });

}  // namespace
