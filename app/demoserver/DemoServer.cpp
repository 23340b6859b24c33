#include "app/demoserver/DemoServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/demoserver/BodyReader.h"
#include "app/demoserver/BodyWriter.h"
#include "app/demoserver/DemoFile.h"
#include "app/demoserver/DemoHero.h"
#include "app/demoserver/Loopback.h"

namespace vessa::demo {

namespace {

using Clock = ServerWire::Clock;

// How long a frame sent ahead of the login reply has to show up to count as early.
constexpr auto kGateWindow = std::chrono::milliseconds(50);
// How long a fault mode waits for the client to notice the broken connection and close.
constexpr auto kFaultGrace = std::chrono::seconds(5);

std::string Seconds(std::chrono::milliseconds d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", static_cast<double>(d.count()) / 1000.0);
    return buf;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

DemoServer::DemoServer(DemoOptions options, std::ostream& out)
    : options_(std::move(options)),
      out_(out),
      md5_(DemoFile::Md5Hex(DemoFile::Make())),
      http_(DemoFile::kPath, DemoFile::Make(), [this](const std::string& line) { Say(line); }) {}

DemoServer::~DemoServer() {
    http_.Stop();
    Loopback::Close(listenFd_);
}

std::string DemoServer::fileUrl() const {
    return "http://127.0.0.1:" + std::to_string(httpPort()) + DemoFile::kPath;
}

void DemoServer::Say(const std::string& line) {
    std::lock_guard<std::mutex> lock(outMutex_);
    out_ << "demo-server: " << line << std::endl;
}

bool DemoServer::Fail(const std::string& why) {
    Say("check failed: " + why);
    return false;
}

bool DemoServer::Listen() {
    deadline_ = Clock::now() + options_.deadline;
    listenFd_ = Loopback::Listen(&gamePort_);
    if (listenFd_ < 0 || !http_.Start()) {
        Say("cannot listen on 127.0.0.1");
        return false;
    }
    if (!options_.portFile.empty() && !WritePortFile()) {
        Say("cannot write the port file " + options_.portFile);
        return false;
    }
    Say("listening on 127.0.0.1:" + std::to_string(gamePort_) +
        " (game) and 127.0.0.1:" + std::to_string(httpPort()) + " (http), mode " +
        DemoOptions::ModeName(options_.mode) + ", deadline " + Seconds(options_.deadline));
    return true;
}

// Written beside the target and renamed, so a reader never sees half a number.
bool DemoServer::WritePortFile() {
    namespace fs = std::filesystem;
    std::string tmp = options_.portFile + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::trunc);
        f << gamePort_ << "\n";
        f.flush();
        if (!f) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, options_.portFile, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

int DemoServer::Run() {
    if (listenFd_ < 0) return 1;
    int fd = Loopback::Accept(listenFd_, deadline_);
    bool ok =
        fd >= 0 || Fail("deadline of " + Seconds(options_.deadline) + " passed while waiting for a client");
    if (ok) Say("client connected");
    ok = ok && Opening(fd);
    if (ok && options_.mode != DemoMode::Normal) {
        Fault(fd);
    } else if (ok) {
        ok = HeroRound(fd, 0) && UseDecoded(fd) && HeroRound(fd, 2) && Download(fd) && Closing(fd);
        if (ok) Say("all checks passed (" + std::to_string(pings_) + " heartbeats)");
    }
    Loopback::Close(fd);
    http_.Stop();
    return ok ? 0 : 1;
}

bool DemoServer::Send(int fd, const std::vector<uint8_t>& frame, const std::string& what) {
    if (!frame.empty() && ServerWire::SendAll(fd, frame, deadline_)) return true;
    return Fail("could not send " + what + ": the connection broke or the deadline passed");
}

bool DemoServer::FailRead(ServerWire::Read result, const ClientFrame& f, const std::string& what) {
    switch (result) {
        case ServerWire::Read::TimedOut:
            return Fail("deadline of " + Seconds(options_.deadline) + " passed while waiting for " + what);
        case ServerWire::Read::Closed:
            return Fail("the client closed the connection while the server waited for " + what);
        case ServerWire::Read::Malformed:
            return Fail("malformed frame (length " + std::to_string(f.length) + ") while waiting for " +
                        what);
        case ServerWire::Read::Frame:
            break;
    }
    return true;
}

ServerWire::Read DemoServer::ReadFrame(int fd, ClientFrame& f, ServerWire::Clock::time_point until) {
    for (;;) {
        ServerWire::Read r = ServerWire::ReadFrame(fd, f, until);
        if (r != ServerWire::Read::Frame || f.cmd != kPing) return r;
        ++pings_;
    }
}

bool DemoServer::Expect(int fd, uint32_t cmd, const std::string& what, ClientFrame& f) {
    auto r = ReadFrame(fd, f, deadline_);
    if (r != ServerWire::Read::Frame) return FailRead(r, f, what);
    if (f.cmd == cmd) return true;
    if (f.cmd == kHello && cmd == kLogin)
        return Fail("hello arrived before the login: the login gate let it through");
    return Fail("expected " + what + " (cmd " + std::to_string(cmd) + "), got cmd " + std::to_string(f.cmd));
}

bool DemoServer::CheckLogin(const ClientFrame& f) {
    BodyReader r(f.payload);
    std::string account = r.String();
    int32_t version = r.Int();
    if (!r.Finished()) return Fail("Login body does not hold a string and an int");
    if (account != kAccount || version != kVersion)
        return Fail("login from " + Quoted(account) + " (version " + std::to_string(version) +
                    "), expected " + kAccount + " (version " + std::to_string(kVersion) + ")");
    return true;
}

std::vector<uint8_t> DemoServer::LoginReply() {
    return ServerWire::Frame(kLoginResult, BodyWriter().Byte(1).Int(kPlayerId).String(kMotd).bytes(), false);
}

// Steps 1 to 5: login, the gated hello, the raw notice and its acknowledgement.
bool DemoServer::Opening(int fd) {
    ClientFrame f;
    if (!Expect(fd, kLogin, "Login", f) || !CheckLogin(f)) return false;
    Say(std::string("login from ") + kAccount + " (version " + std::to_string(kVersion) + ")");

    // The hello is queued before the login; anything that reaches us before the reply got past the gate.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(kGateWindow.count())) > 0) {
        auto r = ReadFrame(fd, f, std::min(deadline_, Clock::now() + kGateWindow));
        if (r == ServerWire::Read::Frame)
            return Fail(f.cmd == kHello
                            ? "hello arrived before the login reply: the login gate let it through"
                            : "cmd " + std::to_string(f.cmd) + " arrived before the login reply");
        // A close shows at the next read; half a frame would leave the stream out of step.
        if (r != ServerWire::Read::Closed) return Fail("bytes arrived before the login reply");
    }

    if (!Send(fd, LoginReply(), "LoginResult")) return false;
    Say("login accepted (player " + std::to_string(kPlayerId) + ")");

    if (!Expect(fd, kHello, "Hello", f)) return false;
    BodyReader hello(f.payload);
    std::string text = hello.String();
    if (!hello.Finished() || text != kHelloText)
        return Fail("Hello carries " + Quoted(text) + ", expected " + Quoted(kHelloText));
    Say("hello arrived after the login reply, as the gate requires");

    std::string notice = kNoticeText;
    if (!Send(fd, ServerWire::Frame(kNotice, BodyWriter().String(notice).bytes(), false), "Notice"))
        return false;
    Say("notice sent (" + std::to_string(notice.size()) + " bytes of text)");

    if (!Expect(fd, kNoticeAck, "NoticeAck", f)) return false;
    BodyReader ack(f.payload);
    int32_t length = ack.Int();
    if (!ack.Finished()) return Fail("NoticeAck body does not hold one int");
    if (length != static_cast<int32_t>(notice.size()))
        return Fail("notice acknowledged with " + std::to_string(length) + " bytes read, expected " +
                    std::to_string(notice.size()));
    Say("notice acknowledged (" + std::to_string(length) + " bytes read)");
    return true;
}

bool DemoServer::UseDecoded(int fd) {
    ClientFrame f;
    if (!Expect(fd, kUseDecoded, "UseDecoded", f)) return false;
    if (!f.payload.empty()) return Fail("UseDecoded carries " + std::to_string(f.payload.size()) + " bytes");
    Say("the client switched to decoded hand-over");
    return true;
}

// Two heroes, the second compressed, then one acknowledgement per hero in the order sent.
bool DemoServer::HeroRound(int fd, size_t first) {
    const auto& heroes = DemoHero::All();
    for (size_t i = first; i < first + 2; ++i) {
        bool compressed = i % 2 == 1;
        std::string name = "hero " + std::to_string(heroes[i].seq);
        if (!Send(fd, ServerWire::Frame(kHero, heroes[i].Body(), compressed), name)) return false;
        Say(name + " sent (" + (compressed ? "compressed" : "plain") + ")");
    }
    for (size_t i = first; i < first + 2; ++i) {
        const DemoHero& hero = heroes[i];
        std::string name = "hero " + std::to_string(hero.seq);
        ClientFrame f;
        if (!Expect(fd, kHeroAck, "HeroAck for " + name, f)) return false;
        BodyReader r(f.payload);
        int32_t seq = r.Int();
        std::string heroName = r.String();
        int16_t n = r.Short();
        int32_t sum = r.Int();
        if (!r.Finished()) return Fail("HeroAck for " + name + " does not hold int, string, short, int");
        if (seq != hero.seq)
            return Fail("HeroAck for " + name + " carries seq " + std::to_string(seq) + ", expected " +
                        std::to_string(hero.seq));
        if (heroName != hero.name)
            return Fail("HeroAck for " + name + " carries the name " + Quoted(heroName) + ", expected " +
                        Quoted(hero.name));
        if (n != static_cast<int16_t>(hero.items.size()))
            return Fail("HeroAck for " + name + " counts " + std::to_string(n) + " items, expected " +
                        std::to_string(hero.items.size()));
        if (sum != hero.Sum())
            return Fail(name + " acknowledged with sum " + std::to_string(sum) + ", expected " +
                        std::to_string(hero.Sum()));
        Say(name + " acknowledged (sum " + std::to_string(sum) + ")");
    }
    return true;
}

// Steps 11 and 12: the offer, then the client's own verdict on what it downloaded.
bool DemoServer::Download(int fd) {
    auto size = static_cast<int32_t>(DemoFile::kSize);
    Say("download offered: " + fileUrl() + " (" + std::to_string(size) + " bytes, md5 " + md5_ + ")");
    if (!Send(fd,
              ServerWire::Frame(kDownloadOffer, BodyWriter().String(fileUrl()).String(md5_).Int(size).bytes(),
                                false),
              "DownloadOffer"))
        return false;
    ClientFrame f;
    if (!Expect(fd, kDownloadResult, "DownloadResult", f)) return false;
    BodyReader r(f.payload);
    uint8_t ok = r.Byte();
    std::string md5 = r.String();
    int32_t got = r.Int();
    if (!r.Finished()) return Fail("DownloadResult body does not hold byte, string, int");
    if (ok != 1)
        return Fail("the client reports the download failed (ok " + std::to_string(ok) + ", md5 " +
                    Quoted(md5) + ", size " + std::to_string(got) + ")");
    if (md5 != md5_) return Fail("the client computed md5 " + Quoted(md5) + ", expected " + md5_);
    if (got != size)
        return Fail("the client reports " + std::to_string(got) + " bytes, expected " + std::to_string(size));
    Say("download verified by the client (md5 " + md5 + ")");
    return true;
}

// Steps 13 and 14 after the client's VM restart, then the client's own close.
bool DemoServer::Closing(int& fd) {
    ClientFrame f;
    if (!AwaitBye(fd, f)) return false;
    BodyReader bye(f.payload);
    std::string text = bye.String();
    if (!bye.Finished() || text != kByeText)
        return Fail("Bye carries " + Quoted(text) + ", expected \"bye\"");

    if (!Send(fd, ServerWire::Frame(kFarewell, BodyWriter().String(kFarewellText).bytes(), false),
              "Farewell"))
        return false;
    Say("farewell sent");

    auto r = ReadFrame(fd, f, deadline_);
    if (r == ServerWire::Read::Frame)
        return Fail("cmd " + std::to_string(f.cmd) +
                    " arrived after the farewell, expected the client to close");
    if (r != ServerWire::Read::Closed) return FailRead(r, f, "the client to close the connection");
    Say("the client closed the connection");
    return true;
}

// The restarted VM should say Bye on the same connection; a client that closes it, or opens a new
// one beside it, is followed to the new connection.
bool DemoServer::AwaitBye(int& fd, ClientFrame& f) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) return FailRead(ServerWire::Read::TimedOut, f, "Bye");
        pollfd p[2] = {{fd, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        if (::poll(p, 2, static_cast<int>(left)) <= 0) continue;
        if (p[0].revents != 0) {
            auto r = ReadFrame(fd, f, deadline_);
            if (r == ServerWire::Read::Closed) {
                Say("the client closed the connection after the download; waiting for it to reconnect");
                return ByeAfterReconnect(fd, f);
            }
            if (r != ServerWire::Read::Frame) return FailRead(r, f, "Bye");
            if (f.cmd != kBye)
                return Fail("expected Bye (cmd " + std::to_string(kBye) + "), got cmd " +
                            std::to_string(f.cmd));
            Say("bye from the restarted VM on the same connection");
            return true;
        }
        if (p[1].revents != 0) {
            Say("the client opened a new connection; leaving the old one");
            return ByeAfterReconnect(fd, f);
        }
    }
}

// A client that reconnects for its second VM may log in again and say hello again; both are answered
// or noted, and the Bye is expected on the new connection.
bool DemoServer::ByeAfterReconnect(int& fd, ClientFrame& f) {
    Loopback::Close(fd);
    fd = Loopback::Accept(listenFd_, deadline_);
    if (fd < 0)
        return Fail("deadline of " + Seconds(options_.deadline) +
                    " passed while waiting for the client to reconnect");
    Say("client reconnected");
    for (;;) {  // each read is bounded by the deadline
        auto r = ReadFrame(fd, f, deadline_);
        if (r != ServerWire::Read::Frame) return FailRead(r, f, "Bye");
        if (f.cmd == kBye) {
            Say("bye from the restarted VM on the new connection");
            return true;
        }
        if (f.cmd == kLogin) {
            if (!CheckLogin(f)) return false;
            Say(std::string("login from ") + kAccount + " (version " + std::to_string(kVersion) +
                ") on the new connection");
            if (!Send(fd, LoginReply(), "LoginResult")) return false;
            Say("login accepted (player " + std::to_string(kPlayerId) + ")");
        } else if (f.cmd == kHello) {
            Say("hello again from the restarted VM");
        } else {
            return Fail("expected Bye (cmd " + std::to_string(kBye) + "), got cmd " + std::to_string(f.cmd));
        }
    }
}

void DemoServer::Fault(int& fd) {
    const DemoHero& hero = DemoHero::All()[0];
    std::vector<uint8_t> frame = ServerWire::Frame(kHero, hero.Body(), false);
    if (options_.mode == DemoMode::Drop) {
        size_t half = frame.size() / 2;
        ServerWire::SendAll(fd, frame.data(), half, deadline_);
        // Closed outright, as a crashed server would: the client's next send fails and tells it.
        Loopback::Close(fd);
        Say("drop mode: sent " + std::to_string(half) + " of " + std::to_string(frame.size()) +
            " bytes of hero 1's frame and closed the connection");
        return;
    } else {
        // The plain body flagged compressed: its first byte is no zlib header, so inflating fails.
        std::vector<uint8_t> body = hero.Body();
        std::vector<uint8_t> bad =
            ServerWire::Header(static_cast<int32_t>(ServerWire::HeaderLength() + body.size()), kHero, 1);
        bad.insert(bad.end(), body.begin(), body.end());
        ServerWire::SendAll(fd, bad, deadline_);
        Say("corrupt mode: sent hero 1's frame flagged compressed with a body that is not a zlib stream");
    }
    if (WaitGone(fd, std::min(deadline_, Clock::now() + kFaultGrace)))
        Say("the client has gone");
    else
        Say("the client did not close within " +
            Seconds(std::chrono::duration_cast<std::chrono::milliseconds>(kFaultGrace)) +
            "; stopping anyway");
}

bool DemoServer::WaitGone(int fd, Clock::time_point until) {
    while (Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (::poll(&p, 1, static_cast<int>(std::max<long>(left, 1))) <= 0) continue;
        uint8_t sink[512];
        if (::recv(fd, sink, sizeof sink, 0) <= 0) return true;
    }
    return false;
}

}  // namespace vessa::demo
