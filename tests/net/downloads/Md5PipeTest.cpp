// Md5Pipe: the same digest as a one-shot MD5 whether it hashed inline or on its thread.
#include <gtest/gtest.h>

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

// Guards dropping a pipe mid-stream (a disposed download): the thread is joined without a hang.
TEST(Md5PipeTest, DestroyingMidStreamJoins) {
    const std::string body = downloads_test::Pattern(8 << 20);
    auto pipe = std::make_unique<Md5Pipe>(0);
    pipe->Update(Game::Crypto::AsBytes(body));
    pipe.reset();
}

}  // namespace
