// The demo server in-process against a small client that plays the exchange over loopback: the
// clean run (same connection and reconnect), the client slips the server must catch, the HTTP file,
// both fault modes and the deadline. Every server runs with a short deadline, so a hang ends the test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/demoserver/BodyReader.h"
#include "app/demoserver/BodyWriter.h"
#include "app/demoserver/DemoFile.h"
#include "app/demoserver/DemoHero.h"
#include "app/demoserver/DemoServer.h"
#include "app/demoserver/ServerWire.h"
#include "net/bytes/ByteArrayHelper.h"
#include "tests/app/demoserver/DemoTestClient.h"

namespace vessa::demo::test {
namespace {

using S = DemoServer;

// A server listening on loopback and running on its own thread; Finish joins it.
struct ServerRun {
    explicit ServerRun(DemoMode mode = DemoMode::Normal,
                       std::chrono::milliseconds deadline = std::chrono::seconds(20),
                       std::string portFile = {}, bool serve = true)
        : server(DemoOptions{mode, std::move(portFile), deadline, false}, out) {
        listening = server.Listen();
        if (listening && serve) thread = std::thread([this] { code = server.Run(); });
    }
    ~ServerRun() { Finish(); }
    int Finish() {
        if (thread.joinable()) thread.join();
        return code;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string Text() { return out.str(); }

    std::ostringstream out;
    DemoServer server;
    bool listening = false;
    int code = -1;
    std::thread thread;
};

// What the client gets wrong on purpose.
enum class Slip {
    None,
    HelloFirst,
    HelloBeforeReply,
    ShortNoticeAck,
    WrongSum,
    WrongMd5,
    Reconnect,
    SecondConnection
};

std::vector<uint8_t> LoginBody() {
    return BodyWriter().String(S::kAccount).Int(S::kVersion).bytes();
}
std::vector<uint8_t> HelloBody() {
    return BodyWriter().String(S::kHelloText).bytes();
}

// Plays the exchange as the demo's client does. Returns where it stopped ("done" at the end); the
// caller checks the server's verdict. `md5Seen` gets the MD5 of the bytes fetched over HTTP.
std::string Play(DemoTestClient& c, ServerRun& run, Slip slip, std::string* md5Seen = nullptr) {
    if (!c.Connect(run.server.gamePort())) return "connect";
    if (slip == Slip::HelloFirst) c.Send(S::kHello, HelloBody());
    c.Send(S::kLogin, LoginBody());
    if (slip == Slip::HelloBeforeReply) c.Send(S::kHello, HelloBody());
    auto login = c.Read();
    if (!login || login->cmd != S::kLoginResult) return "login result";
    BodyReader lr(login->body);
    if (lr.Byte() != 1 || lr.Int() != S::kPlayerId || lr.String() != S::kMotd || !lr.Finished())
        return "login body";
    c.Send(S::kHello, HelloBody());
    auto notice = c.Read();
    if (!notice || notice->cmd != S::kNotice) return "notice";
    std::string text = BodyReader(notice->body).String();
    int32_t read = static_cast<int32_t>(text.size()) - (slip == Slip::ShortNoticeAck ? 1 : 0);
    c.Send(S::kNoticeAck, BodyWriter().Int(read).bytes());

    for (int round = 0; round < 2; ++round) {
        if (round == 1) c.Send(S::kUseDecoded, {});
        std::vector<ServerFrameIn> heroes;
        for (int i = 0; i < 2; ++i) {
            auto h = c.Read();
            if (!h || h->cmd != S::kHero || h->flag != (i == 1 ? 1 : 0) || !h->inflated) return "hero frame";
            heroes.push_back(*h);
        }
        for (const auto& h : heroes) {
            BodyReader r(h.body);
            int32_t seq = r.Int();
            std::string name = r.String();
            r.Short();
            int64_t exp = r.Long();
            int16_t n = r.Short();
            int32_t sum = 0;
            for (int k = 0; k < n; ++k) r.Int(), sum += r.Short();
            if (!r.Finished() || exp != DemoHero::All()[static_cast<size_t>(seq - 1)].exp) return "hero body";
            if (slip == Slip::WrongSum && seq == 1) ++sum;
            c.Send(S::kHeroAck, BodyWriter().Int(seq).String(name).Short(n).Int(sum).bytes());
            c.Send(S::kPing, BodyWriter().Int(seq).bytes());  // heartbeats may come between any frames
        }
    }

    auto offer = c.Read();
    if (!offer || offer->cmd != S::kDownloadOffer) return "offer";
    BodyReader o(offer->body);
    std::string url = o.String(), md5 = o.String();
    int32_t size = o.Int();
    std::string prefix = "http://127.0.0.1:" + std::to_string(run.server.httpPort());
    if (!o.Finished() || url.rfind(prefix, 0) != 0) return "offer body";
    auto file = DemoTestClient::HttpGet(run.server.httpPort(), url.substr(prefix.size()));
    if (!file || file->status != 200) return "download";
    std::string got = DemoFile::Md5Hex(file->body);
    if (md5Seen) *md5Seen = got;
    if (slip == Slip::WrongMd5) got[0] = got[0] == '0' ? '1' : '0';
    c.Send(S::kDownloadResult,
           BodyWriter().Byte(1).String(got).Int(static_cast<int32_t>(file->body.size())).bytes());
    if (md5 != DemoFile::Md5Hex(file->body) || size != static_cast<int32_t>(file->body.size()))
        return "offer md5";

    // The second VM on a new connection: after closing the first, or beside it (kept open).
    DemoTestClient second;
    DemoTestClient& vm = slip == Slip::SecondConnection ? second : c;
    if (slip == Slip::Reconnect || slip == Slip::SecondConnection) {
        if (slip == Slip::Reconnect) c.Close();
        if (!vm.Connect(run.server.gamePort())) return "reconnect";
        vm.Send(S::kLogin, LoginBody());
        auto again = vm.Read();
        if (!again || again->cmd != S::kLoginResult) return "login result again";
        vm.Send(S::kHello, HelloBody());
    }
    vm.Send(S::kBye, BodyWriter().String(S::kByeText).bytes());
    auto farewell = vm.Read();
    if (!farewell || farewell->cmd != S::kFarewell) return "farewell";
    if (BodyReader(farewell->body).String() != S::kFarewellText) return "farewell body";
    vm.Close();
    c.Close();
    return "done";
}

// Guards the whole exchange and the transcript the end-to-end check reads: every step in order on one
// connection, the offered MD5 equal to the bytes served, the port file holding the game port, exit 0.
TEST(DemoServer, NormalRunPassesEveryCheckAndPrintsOneLinePerStep) {
    auto dir = std::filesystem::temp_directory_path() / ("vessa-demoserver-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ServerRun run(DemoMode::Normal, std::chrono::seconds(20), (dir / "port").string());
    ASSERT_TRUE(run.listening);
    std::ifstream portFile(dir / "port");
    int written = 0;
    portFile >> written;
    EXPECT_EQ(written, run.server.gamePort());

    DemoTestClient c;
    std::string md5Seen;
    EXPECT_EQ(Play(c, run, Slip::None, &md5Seen), "done");
    EXPECT_EQ(run.Finish(), 0) << run.Text();
    EXPECT_EQ(md5Seen, run.server.fileMd5());

    std::string game = std::to_string(run.server.gamePort()), http = std::to_string(run.server.httpPort());
    std::string md5 = run.server.fileMd5();
    std::vector<std::string> expected = {
        "demo-server: listening on 127.0.0.1:" + game + " (game) and 127.0.0.1:" + http +
            " (http), mode normal, deadline 20 s",
        "demo-server: client connected",
        "demo-server: login from demo-hero (version 1)",
        "demo-server: login accepted (player 4242)",
        "demo-server: hello arrived after the login reply, as the gate requires",
        "demo-server: notice sent (36 bytes of text)",
        "demo-server: notice acknowledged (36 bytes read)",
        "demo-server: hero 1 sent (plain)",
        "demo-server: hero 2 sent (compressed)",
        "demo-server: hero 1 acknowledged (sum 12)",
        "demo-server: hero 2 acknowledged (sum 10)",
        "demo-server: the client switched to decoded hand-over",
        "demo-server: hero 3 sent (plain)",
        "demo-server: hero 4 sent (compressed)",
        "demo-server: hero 3 acknowledged (sum 12)",
        "demo-server: hero 4 acknowledged (sum 7)",
        "demo-server: download offered: " + run.server.fileUrl() + " (307200 bytes, md5 " + md5 + ")",
        "demo-server: http: GET /files/demo.bin: 200 (307200 bytes)",
        "demo-server: download verified by the client (md5 " + md5 + ")",
        "demo-server: bye from the restarted VM on the same connection",
        "demo-server: farewell sent",
        "demo-server: the client closed the connection",
        "demo-server: all checks passed (4 heartbeats)",
    };
    EXPECT_EQ(run.Lines(), expected);
    std::filesystem::remove_all(dir);
}

// Guards the tolerance for a client whose second VM reconnects (and logs in again) instead of
// keeping the connection, whether it closed the first one or left it open: the run still passes.
TEST(DemoServer, ReconnectBeforeByeIsAccepted) {
    for (Slip slip : {Slip::Reconnect, Slip::SecondConnection}) {
        ServerRun run;
        ASSERT_TRUE(run.listening);
        DemoTestClient c;
        EXPECT_EQ(Play(c, run, slip), "done");
        EXPECT_EQ(run.Finish(), 0) << run.Text();
        EXPECT_NE(run.Text().find("client reconnected"), std::string::npos) << run.Text();
        EXPECT_NE(run.Text().find("bye from the restarted VM on the new connection"), std::string::npos);
    }
}

// Guards the checks themselves: each client slip fails the run with exit 1 and a line naming it,
// and "all checks passed" never appears.
TEST(DemoServer, ClientSlipsFailTheRunWithAClearLine) {
    struct Case {
        Slip slip;
        const char* line;
    } cases[] = {
        {Slip::HelloFirst, "check failed: hello arrived before the login: the login gate let it through"},
        {Slip::HelloBeforeReply,
         "check failed: hello arrived before the login reply: the login gate let it through"},
        {Slip::ShortNoticeAck, "check failed: notice acknowledged with 35 bytes read, expected 36"},
        {Slip::WrongSum, "check failed: hero 1 acknowledged with sum 13, expected 12"},
        {Slip::WrongMd5, "check failed: the client computed md5 \""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        ServerRun run;
        ASSERT_TRUE(run.listening);
        DemoTestClient c;
        EXPECT_NE(Play(c, run, k.slip), "done");
        c.Close();
        EXPECT_EQ(run.Finish(), 1) << run.Text();
        EXPECT_NE(run.Text().find(k.line), std::string::npos) << run.Text();
        EXPECT_EQ(run.Text().find("all checks passed"), std::string::npos);
    }
}

// Guards the HTTP side: the file is the seeded 300 KiB with the offered MD5 and a matching
// Content-Length on every run; other paths are 404 and other methods 405, and the connection closes.
TEST(DemoServer, HttpServesTheSeededFileAndNothingElse) {
    ServerRun run(DemoMode::Normal, std::chrono::seconds(20), {}, /*serve=*/false);
    ASSERT_TRUE(run.listening);
    auto file = DemoTestClient::HttpGet(run.server.httpPort(), "/files/demo.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body.size(), DemoFile::kSize);
    EXPECT_EQ(file->headers["content-length"], std::to_string(DemoFile::kSize));
    EXPECT_EQ(file->headers["connection"], "close");
    EXPECT_EQ(DemoFile::Md5Hex(file->body), run.server.fileMd5());
    EXPECT_EQ(file->body, DemoFile::Make());  // the same bytes on every run
    EXPECT_EQ(DemoFile::Md5Hex({'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
    // The transcript check may quote it: the seeded bytes must not drift.
    EXPECT_EQ(run.server.fileMd5(), "dace4722126523d747e363cbcaaa474d");

    auto missing = DemoTestClient::HttpGet(run.server.httpPort(), "/files/other.bin");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto post = DemoTestClient::HttpGet(run.server.httpPort(), "/files/demo.bin", "POST");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
}

// Plays steps 1 to 5, which both fault modes run before breaking the connection.
bool PlayOpening(DemoTestClient& c, ServerRun& run) {
    if (!c.Connect(run.server.gamePort()) || !c.Send(S::kLogin, LoginBody())) return false;
    auto login = c.Read();
    if (!login || login->cmd != S::kLoginResult || !c.Send(S::kHello, HelloBody())) return false;
    auto notice = c.Read();
    if (!notice || notice->cmd != S::kNotice) return false;
    return c.Send(S::kNoticeAck, BodyWriter().Int(static_cast<int32_t>(notice->body.size()) - 2).bytes());
}

// Guards the drop mode: after the notice the client gets a true prefix of a Hero frame (its header
// announces more than arrives), then the connection is closed outright (so a client's next send
// fails); the server exits 0.
TEST(DemoServer, DropModeSendsHalfAHeroFrameAndCloses) {
    ServerRun run(DemoMode::Drop);
    ASSERT_TRUE(run.listening);
    DemoTestClient c;
    ASSERT_TRUE(PlayOpening(c, run));
    std::vector<uint8_t> rest;
    ASSERT_TRUE(c.ReadToEnd(&rest)) << "the server should close the connection";
    auto whole = ServerWire::Frame(S::kHero, DemoHero::All()[0].Body(), false);
    ASSERT_GE(rest.size(), 7u);
    EXPECT_LT(rest.size(), whole.size());
    EXPECT_GT(ByteArrayHelper::GetBE(rest.data(), 4), rest.size());
    EXPECT_EQ(ByteArrayHelper::GetBE(rest.data() + 4, 2), S::kHero);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin()));
    c.Close();
    EXPECT_EQ(run.Finish(), 0) << run.Text();
    EXPECT_NE(run.Text().find("and closed the connection"), std::string::npos) << run.Text();
}

// Guards the corrupt mode: a whole Hero frame flagged compressed whose body does not inflate; the
// server exits 0 once the client closes.
TEST(DemoServer, CorruptModeSendsABodyThatDoesNotInflate) {
    ServerRun run(DemoMode::Corrupt);
    ASSERT_TRUE(run.listening);
    DemoTestClient c;
    ASSERT_TRUE(PlayOpening(c, run));
    auto hero = c.Read();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->cmd, S::kHero);
    EXPECT_EQ(hero->flag, 1);
    EXPECT_FALSE(hero->raw.empty());
    EXPECT_FALSE(hero->inflated);
    c.Close();
    EXPECT_EQ(run.Finish(), 0) << run.Text();
    EXPECT_NE(run.Text().find("the client has gone"), std::string::npos) << run.Text();
}

// Guards the deadline: with no client at all the server gives up on its own, with exit 1.
TEST(DemoServer, DeadlineWithoutClientExitsOne) {
    auto start = std::chrono::steady_clock::now();
    ServerRun run(DemoMode::Normal, std::chrono::milliseconds(300));
    ASSERT_TRUE(run.listening);
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(run.Text().find("check failed: deadline of 0.3 s passed while waiting for a client"),
              std::string::npos)
        << run.Text();
}

}  // namespace
}  // namespace vessa::demo::test
