// The embedded demo as a user runs it: app/run-demo.sh packs demo/, starts the demo game server on
// loopback and runs the client against it; the test reads the transcript (the client's log file and
// the server's lines) and checks the story it tells. Each run is bounded by the server's deadline
// and an outer `timeout`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DemoRun {
    int status = -1;  // run-demo.sh's exit status
    std::vector<std::string> client;
    std::vector<std::string> server;
    std::string output;  // what run-demo.sh printed
};

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

DemoRun RunDemo(const std::string& mode, const std::string& clientArgs = "--manual-clock") {
    fs::path out = fs::temp_directory_path() / ("vessa-demo-test-" + mode + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::string cmd = "timeout 180 " + std::string(VESSA_SOURCE_DIR) + "/app/run-demo.sh " + VESSA_BINARY_DIR +
                      " --mode " + mode + " --deadline 60 --out " + out.string() + " " + clientArgs + " > " +
                      (out.string() + ".txt") + " 2>&1";
    int raw = std::system(cmd.c_str());
    DemoRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.client = ReadLines(out / "client.log");
    run.server = ReadLines(out / "server.log");
    std::ifstream in(out.string() + ".txt");
    std::stringstream all;
    all << in.rdbuf();
    run.output = all.str();
    fs::remove_all(out);
    fs::remove(out.string() + ".txt");
    return run;
}

// Each of `expected` occurs in `lines` (as part of a line) after the one before.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos) ++at;
        if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

std::vector<std::string> ErrorLines(const std::vector<std::string>& lines) {
    std::vector<std::string> errors;
    for (const auto& l : lines)
        if (l.find("[Error]") != std::string::npos || l.find("[Exception]") != std::string::npos ||
            l.find("[Assert]") != std::string::npos)
            errors.push_back(l);
    return errors;
}

// Guards the whole road a user sees: launcher stages in order, the VM start, the login gate holding
// the early send, raw and decoded packets answered, the verified download, the VM restart with the
// connection kept, the goodbye and a clean quit with nothing logged as an error.
TEST(DemoEndToEnd, NormalRunTellsTheWholeStory) {
    DemoRun run = RunDemo("normal");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(InOrder(run.client, {
                                        "====Not UWA in apk====",
                                        "gameSetting engineCode = 100",
                                        "----StartGameLogic----",
                                        "----CheckPackageUpdate----",
                                        "GameLogicStart isKelp: False",
                                        "demo: script VM started",
                                        "demo: message schemas registered",
                                        "demo: connected",
                                        "demo: hello queued behind the login gate",
                                        "demo: login sent",
                                        "demo: logged in as player 4242",
                                        "demo: login gate open",
                                        "demo: notice (raw",
                                        "parsed by the script",
                                        "demo: switching to decoded hand-over",
                                        "decoded by the client",
                                        "demo: download verified",
                                        "demo: restarting the script VM",
                                        "demo: script VM started",
                                        "demo: script VM restarted: the connection is still logged in",
                                        "demo: bye sent",
                                        "demo: server says:",
                                        "demo: quitting",
                                        "client: quit with status 0",
                                    }))
        << run.output;
    EXPECT_EQ(CountContaining(run.client, "parsed by the script"), 2u) << run.output;
    EXPECT_EQ(CountContaining(run.client, "decoded by the client"), 2u) << run.output;
    EXPECT_EQ(CountContaining(run.client, "demo: script VM started"), 2u) << "exactly one restart";
    EXPECT_TRUE(InOrder(run.server, {"hello arrived after the login reply", "all checks passed"})) << run.output;
    EXPECT_EQ(ErrorLines(run.client), std::vector<std::string>()) << run.output;
}

struct DemoEvent {
    std::string text;  // the "demo:" line without its time, numbers of the network's choosing masked
    double time = -1;  // simulated seconds
};

std::vector<DemoEvent> DemoEvents(const std::vector<std::string>& lines) {
    static const std::regex line(R"(demo: (.*) \[t=([0-9.]+)\]$)");
    static const std::regex port(R"(127\.0\.0\.1:[0-9]+)");
    std::vector<DemoEvent> out;
    for (const auto& l : lines) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        out.push_back({std::regex_replace(m[1].str(), port, "127.0.0.1:PORT"), std::stod(m[2].str())});
    }
    return out;
}

size_t IndexOf(const std::vector<DemoEvent>& events, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].text.rfind(prefix, 0) == 0) return i;
    return events.size();
}

// Guards against --manual-clock runs depending on how fast worker threads happen to be (bundle
// loads, packaged-file reads): two identical runs give the same script-visible events in the same
// order, at the same simulated times up to the first network contact, and the VM restart (local
// work only) takes the same simulated time in both.
TEST(DemoEndToEnd, ManualClockRunsAreReproducible) {
    DemoRun a = RunDemo("normal");
    DemoRun b = RunDemo("normal");
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    auto ea = DemoEvents(a.client), eb = DemoEvents(b.client);
    ASSERT_EQ(ea.size(), eb.size()) << a.output << b.output;
    ASSERT_GT(ea.size(), 10u) << a.output;
    for (size_t i = 0; i < ea.size(); ++i) EXPECT_EQ(ea[i].text, eb[i].text) << "event " << i;
    size_t connecting = IndexOf(ea, "connecting to the game server");
    ASSERT_LT(connecting, ea.size());
    for (size_t i = 0; i <= connecting; ++i)
        EXPECT_EQ(ea[i].time, eb[i].time) << ea[i].text << "\n" << a.output << b.output;
    size_t restart = IndexOf(ea, "restarting the script VM");
    size_t started = IndexOf(ea, "script VM started", restart);
    ASSERT_LT(started, ea.size());
    // The lines print milliseconds; a frame is 33 ms, so a different frame count shows far above 5 ms.
    EXPECT_NEAR(ea[started].time - ea[restart].time, eb[started].time - eb[restart].time, 0.005)
        << a.output << b.output;
}

// Guards the two broken connections: a frame cut off by a closed connection and a compressed body
// that does not inflate. The client reports the disconnect to the script, keeps running, and quits
// cleanly with status 0.
TEST(DemoEndToEnd, BrokenConnectionsAreReportedAndTheClientQuitsCleanly) {
    for (const char* mode : {"drop", "corrupt"}) {
        SCOPED_TRACE(mode);
        DemoRun run = RunDemo(mode);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(InOrder(run.client, {"demo: logged in as player 4242", "demo: connection state 10",
                                         "demo: disconnected before the end of the exchange", "demo: quitting",
                                         "client: quit with status 0"}))
            << run.output;
        bool reported = CountContaining(run.client, "demo: connection state 102") +
                            CountContaining(run.client, "demo: connection state 103") >
                        0;
        EXPECT_TRUE(reported) << run.output;
        EXPECT_EQ(CountContaining(run.client, "demo: download verified"), 0u);
    }
}

}  // namespace
