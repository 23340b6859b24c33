// The demo game server: listens on two loopback ports (the game connection and HTTP for the offered
// file), plays the demo's exchange with one client and checks every client frame against it,
// printing one line per step ("demo-server: ..."). Heartbeats (Ping) are accepted at any point. In
// the fault modes it breaks the connection after the notice on purpose. Run returns the exit status: 0 when the exchange passed (or the fault was
// delivered) and the client has gone, 1 on any mismatch or at the deadline. Every wait is bounded by
// the deadline, which starts at Listen; the HTTP thread is joined before Run returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "app/demoserver/DemoOptions.h"
#include "app/demoserver/HttpFileServer.h"
#include "app/demoserver/ServerWire.h"

namespace vessa::demo {

class DemoServer {
public:
    // Commands of the exchange.
    enum Cmd : uint32_t {
        kLogin = 1,
        kHeroAck = 11,
        kHello = 10,
        kNoticeAck = 12,
        kDownloadResult = 13,
        kBye = 14,
        kUseDecoded = 15,
        kPing = 16,
        kLoginResult = 1001,
        kHero = 1002,
        kDownloadOffer = 1003,
        kNotice = 1004,
        kFarewell = 1005,
    };
    static constexpr const char* kAccount = "demo-hero";
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kPlayerId = 4242;
    static constexpr const char* kHelloText = "hello from the demo";
    static constexpr const char* kMotd = "welcome to the demo realm";
    static constexpr const char* kNoticeText = "the gates of the demo realm are open";
    static constexpr const char* kByeText = "bye";
    static constexpr const char* kFarewellText = "farewell, demo-hero";

    // Lines go to `out`, each flushed at once.
    DemoServer(DemoOptions options, std::ostream& out);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds both ports, starts the HTTP thread and writes the port file. False (with a line) on failure.
    bool Listen();
    // Serves the client; returns the exit status.
    int Run();

    int gamePort() const { return gamePort_; }
    int httpPort() const { return http_.port(); }
    const std::string& fileMd5() const { return md5_; }
    std::string fileUrl() const;

private:
    void Say(const std::string& line);
    bool Fail(const std::string& why);
    bool Send(int fd, const std::vector<uint8_t>& frame, const std::string& what);
    bool Expect(int fd, uint32_t cmd, const std::string& what, ClientFrame& f);
    bool FailRead(ServerWire::Read result, const ClientFrame& f, const std::string& what);
    // The next client frame that is not a Ping (the client's heartbeat may come at any time after
    // the login reply; it only counts).
    ServerWire::Read ReadFrame(int fd, ClientFrame& f, ServerWire::Clock::time_point until);
    bool WritePortFile();

    bool Opening(int fd);
    bool CheckLogin(const ClientFrame& f);
    static std::vector<uint8_t> LoginReply();
    bool HeroRound(int fd, size_t first);
    bool UseDecoded(int fd);
    bool Download(int fd);
    bool Closing(int& fd);
    bool AwaitBye(int& fd, ClientFrame& f);
    bool ByeAfterReconnect(int& fd, ClientFrame& f);
    void Fault(int& fd);
    // True once the client closed its side before `until`; anything it still sends is dropped.
    bool WaitGone(int fd, ServerWire::Clock::time_point until);

    DemoOptions options_;
    std::ostream& out_;
    std::mutex outMutex_;
    std::string md5_;
    HttpFileServer http_;
    int listenFd_ = -1;
    int gamePort_ = 0;
    int pings_ = 0;
    ServerWire::Clock::time_point deadline_;
};

}  // namespace vessa::demo
