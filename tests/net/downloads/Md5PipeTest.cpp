// Md5Pipe: the same digest as a one-shot MD5 whether it hashed inline or on its thread; a drop
// mid-stream joins without hashing what is still queued.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "launcher/crypto/Md5.h"
#include "net/downloads/Md5Pipe.h"
#include "tests/net/downloads/DownloadTestSupport.h"

namespace {

using Game::Crypto::ByteView;
using Game::Crypto::Md5;
using Game::Vek::Md5Pipe;

// Guards the hand-over from inline hashing to the thread (below, at and past the threshold, with
// pieces that straddle it and the 64 KiB blocks), and that a pipe can be used again after FinalHex.
TEST(Md5PipeTest, DigestMatchesOneShotAcrossTheThreshold) {
    const std::string body = downloads_test::Pattern(3 * 65536 + 777);
    struct Case {
        size_t inlineBytes;
        size_t piece;
    } cases[] = {{1 << 20, 4096}, {0, 1}, {1000, 333}, {65536, 65536}, {70000, 100000}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inlineBytes << "/" << c.piece);
        Md5Pipe pipe(c.inlineBytes);
        for (int round = 0; round < 2; ++round) {
            auto bytes = Game::Crypto::AsBytes(body);
            for (size_t at = 0; at < bytes.size(); at += c.piece)
                pipe.Update(bytes.subspan(at, std::min(c.piece, bytes.size() - at)));
            EXPECT_EQ(pipe.FinalHex(), Md5::HexOf(std::string_view(body)));
        }
        EXPECT_EQ(pipe.FinalHex(), Md5::HexOf(std::string_view()));
    }
}

// CPU time of the whole process, in seconds: a thread's work counts, its waits and the load of other
// processes do not.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ids of this process's threads.
std::set<pid_t> ThreadIds() {
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

// Brings a running thread's CPU time up to date. The process clock adds other threads' time only as
// the scheduler last accounted it (up to a tick behind for one running on another processor); a
// read of the thread's own clock accounts it at once. The clock id is the kernel's encoding of a
// thread's scheduler clock, as the C library builds it for pthread_getcpuclockid.
void AccountThread(pid_t tid) {
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid)) << 3) | 6;
    timespec t{};
    clock_gettime(clock, &t);
}

// Guards dropping a pipe mid-stream (a disposed download): the thread is joined without a hang, and
// the blocks still queued (up to 4 MiB when Update returns) are dropped, not hashed: the drop costs
// a small part of the CPU time a hash of them takes.
TEST(Md5PipeTest, DestroyingMidStreamJoins) {
    const std::string body = downloads_test::Pattern(8 << 20);
    const ByteView queued = Game::Crypto::AsBytes(body).first(4 << 20);
    double hashQueued = 1e9;
    for (int round = 0; round < 3; ++round) {
        const double start = ProcessCpuSeconds();
        EXPECT_EQ(Md5::HexOf(queued).size(), 32u);
        hashQueued = std::min(hashQueued, ProcessCpuSeconds() - start);
    }
    const std::set<pid_t> before = ThreadIds();
    auto pipe = std::make_unique<Md5Pipe>(0);
    pipe->Update(Game::Crypto::AsBytes(body));
    for (pid_t tid : ThreadIds())
        if (!before.count(tid)) AccountThread(tid);  // the hasher
    const double start = ProcessCpuSeconds();
    pipe.reset();
    const double drop = ProcessCpuSeconds() - start;
    EXPECT_LT(drop, hashQueued / 4) << "dropping took " << drop * 1e3 << " ms of CPU, hashing 4 MiB "
                                    << hashQueued * 1e3 << " ms";
}

}  // namespace
