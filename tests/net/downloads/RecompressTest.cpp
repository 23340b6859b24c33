// AssetRecompress, AssetSafeRecompress and AssetRecompressManager in a headless frame loop with the
// engine's real recompression: the outcome and the files left behind on every path.
#include <gtest/gtest.h>

#include "engine/assets/BundleReader.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "net/downloads/AssetRecompress.h"
#include "net/downloads/AssetRecompressManager.h"
#include "net/downloads/AssetSafeRecompress.h"
#include "tests/net/downloads/DownloadTestSupport.h"
#include "tests/support/FrameWait.h"

using namespace Game::Vek;
using namespace std::chrono_literals;
using downloads_test::BundleBytes;
using downloads_test::Exists;
using downloads_test::ReadFile;
using downloads_test::TempDir;
using downloads_test::WriteFile;

namespace {

bool IsRuntimeBundle(const std::string& path) {
    auto image = vessa::BundleReader::ReadFile(path);
    return image && image->compression == vessa::BundleCompression::LZ4Runtime;
}

class RecompressTest : public ::testing::Test {
protected:
    template <class Job>
    bool StepUntilDone(const Job& job) {
        return vessa::test::StepUntil(
            player, [&] { return job.isDone(); }, 10s);
    }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    TempDir dir;
    const std::string bundle = BundleBytes(vessa::BundleCompression::LZ4);
};

// Guards success, to another file and in place through "_tmp": the target is the runtime form and
// neither the source (when different) nor the "_tmp" file remains.
TEST_F(RecompressTest, AssetRecompressSucceedsToAnotherFileAndInPlace) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace);
        WriteFile(dir / "from.ab", bundle);
        std::string to = inPlace ? dir / "from.ab" : dir / "to.ab";
        AssetRecompress job(dir / "from.ab", to);
        job.StartRecompress();
        EXPECT_FALSE(job.isDone());
        ASSERT_TRUE(StepUntilDone(job));
        EXPECT_TRUE(job.success());
        EXPECT_EQ(job.result(), "Success");
        ASSERT_NE(job.option(), nullptr);
        EXPECT_TRUE(IsRuntimeBundle(to));
        EXPECT_EQ(Exists(dir / "from.ab"), inPlace);
        EXPECT_FALSE(Exists(dir / "from.ab_tmp"));
        std::filesystem::remove(to);
    }
}

// Guards a missing source: done with no operation and its fixed result text.
TEST_F(RecompressTest, AssetRecompressOfMissingFileHasNoOperation) {
    AssetRecompress job(dir / "none.ab", dir / "to.ab");
    job.StartRecompress();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_EQ(job.option(), nullptr);
    EXPECT_FALSE(job.success());
    EXPECT_EQ(job.result(), "recompress option is null, no result");
}

// Failure outcomes shared by both jobs: which of source, target and backup remain.
struct FailureCase {
    bool failRevert;
    bool deleteExceptionFile;
};
const FailureCase kFailureCases[] = {{false, true}, {false, false}, {true, true}, {true, false}};

// Guards a failed recompression: the old target is deleted only with deleteExceptionFile, the source
// comes back only with failRevert (else it is gone), the "_tmp" file never remains.
TEST_F(RecompressTest, AssetRecompressFailureOutcomes) {
    const std::string junk = downloads_test::Pattern(3000);
    for (auto& c : kFailureCases) {
        SCOPED_TRACE(testing::Message() << c.failRevert << c.deleteExceptionFile);
        WriteFile(dir / "from.ab", junk);
        WriteFile(dir / "to.ab", "older target");
        AssetRecompress job(dir / "from.ab", dir / "to.ab");
        job.failRevert = c.failRevert;
        job.deleteExceptionFile = c.deleteExceptionFile;
        job.StartRecompress();
        ASSERT_TRUE(StepUntilDone(job));
        EXPECT_FALSE(job.success());
        EXPECT_EQ(job.result(), "NotValidBundle");
        EXPECT_EQ(Exists(dir / "to.ab"), !c.deleteExceptionFile);
        EXPECT_EQ(Exists(dir / "from.ab"), c.failRevert);
        if (c.failRevert) {
            EXPECT_EQ(ReadFile(dir / "from.ab"), junk);
        }
        EXPECT_FALSE(Exists(dir / "from.ab_tmp"));
        std::filesystem::remove(dir / "from.ab");
        std::filesystem::remove(dir / "to.ab");
    }
}

// Guards the same table for the backup-copy job, including the result names.
TEST_F(RecompressTest, AssetSafeRecompressFailureOutcomes) {
    for (auto& c : kFailureCases) {
        SCOPED_TRACE(testing::Message() << c.failRevert << c.deleteExceptionFile);
        WriteFile(dir / "from.ab", bundle);
        WriteFile(dir / "to.ab", "older target");
        AssetSafeRecompress job(dir / "from.ab", dir / "to.ab");
        job.crc = 1;  // never the content's CRC: the engine refuses
        job.failRevert = c.failRevert;
        job.deleteExceptionFile = c.deleteExceptionFile;
        job.StartRecompress();
        EXPECT_EQ(job.result(), "recompress not finish, no result");
        ASSERT_TRUE(StepUntilDone(job));
        EXPECT_FALSE(job.success());
        EXPECT_EQ(job.result(), "CrcMismatch");
        EXPECT_EQ(Exists(dir / "to.ab"), !c.deleteExceptionFile);
        EXPECT_EQ(Exists(dir / "from.ab"), c.failRevert);
        if (c.failRevert) {
            EXPECT_EQ(ReadFile(dir / "from.ab"), bundle);
        }
        EXPECT_FALSE(Exists(dir / "from.ab_tmp"));
        std::filesystem::remove(dir / "from.ab");
        std::filesystem::remove(dir / "to.ab");
    }
}

// Guards the backup-copy job's success and its missing-source path, which ends one frame later.
TEST_F(RecompressTest, AssetSafeRecompressSuccessAndMissingSource) {
    WriteFile(dir / "from.ab", bundle);
    AssetSafeRecompress job(dir / "from.ab", dir / "from.ab");
    job.StartRecompress();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_TRUE(job.success());
    EXPECT_EQ(job.result(), "Success");
    EXPECT_TRUE(IsRuntimeBundle(dir / "from.ab"));
    EXPECT_FALSE(Exists(dir / "from.ab_tmp"));

    AssetSafeRecompress missing(dir / "none.ab", dir / "to.ab");
    missing.StartRecompress();
    EXPECT_FALSE(missing.isDone());
    EXPECT_EQ(missing.result(), "recompress fromPath file not exist");
    player.Step(1.0 / 60);
    EXPECT_TRUE(missing.isDone());
    EXPECT_FALSE(missing.success());
}

// Guards the backup job's early ends: a backup that cannot be written leaves the source untouched, and
// a path that climbs out of its folder is refused before any file is touched.
TEST_F(RecompressTest, AssetSafeRecompressEarlyEnds) {
    WriteFile(dir / "from.ab", bundle);
    std::filesystem::create_directories(dir / "from.ab_tmp");  // the backup's name is taken by a folder
    AssetSafeRecompress blocked(dir / "from.ab", dir / "to.ab");
    blocked.StartRecompress();
    ASSERT_TRUE(StepUntilDone(blocked));
    EXPECT_EQ(blocked.result(), "recompress copy backup file fail");
    EXPECT_EQ(ReadFile(dir / "from.ab"), bundle);
    EXPECT_FALSE(Exists(dir / "to.ab"));

    AssetSafeRecompress refused(dir / "from.ab", dir / "x/../../to.ab");
    refused.StartRecompress();
    EXPECT_TRUE(refused.isDone());
    EXPECT_FALSE(refused.success());
    EXPECT_EQ(refused.result(), "recompress path refused");
    AssetRecompress plainRefused(dir / "x/../../from.ab", dir / "to.ab");
    plainRefused.StartRecompress();
    EXPECT_TRUE(plainRefused.isDone());
    EXPECT_EQ(plainRefused.result(), "recompress option is null, no result");
    EXPECT_EQ(ReadFile(dir / "from.ab"), bundle);
}

// Guards Dispose during a run: the state and paths are cleared and stay cleared, while the run still
// finishes its file steps (the source is not stranded in "_tmp").
TEST_F(RecompressTest, DisposeDuringARunReportsNothingLater) {
    WriteFile(dir / "from.ab", bundle);
    AssetRecompress plain(dir / "from.ab", dir / "to.ab");
    plain.StartRecompress();
    plain.Dispose();
    WriteFile(dir / "from2.ab", bundle);
    AssetSafeRecompress safe(dir / "from2.ab", dir / "to2.ab");
    safe.StartRecompress();
    safe.Dispose();
    EXPECT_TRUE(plain.fromPath.empty());
    EXPECT_FALSE(safe.result().has_value());
    ASSERT_TRUE(vessa::test::StepUntil(
        player,
        [&] { return Exists(dir / "to.ab") && Exists(dir / "to2.ab") && !Exists(dir / "from2.ab_tmp"); },
        10s));
    for (int i = 0; i < 3; ++i) player.Step(1.0 / 60);
    EXPECT_FALSE(plain.isDone());
    EXPECT_EQ(plain.option(), nullptr);
    EXPECT_FALSE(safe.isDone());
    EXPECT_FALSE(safe.success());
    EXPECT_FALSE(Exists(dir / "from.ab_tmp"));
}

// Guards the manager's instance: one persistent object, replaced when it was destroyed.
TEST_F(RecompressTest, ManagerInstanceIsRecreatedAfterDestroy) {
    AssetRecompressManager* first = AssetRecompressManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AssetRecompressManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "AssetRecompressManager");
    vessa::Object::Destroy(first->gameObject());
    AssetRecompressManager* second = AssetRecompressManager::Instance();
    EXPECT_NE(second, first);
    player.Step(1.0 / 60);
    EXPECT_EQ(AssetRecompressManager::Instance(), second);
    // A job started on the new instance runs to its end.
    WriteFile(dir / "from.ab", bundle);
    AssetRecompress job(dir / "from.ab", dir / "to.ab");
    job.StartRecompress();
    ASSERT_TRUE(StepUntilDone(job));
    EXPECT_TRUE(job.success());
}

}  // namespace
