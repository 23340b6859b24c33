// Resource::EncryptLoadManager when things go wrong: decoded copies that do not load (retries),
// cancelled requests, missing and corrupt files, and decodes into a decoded copy that fail. Every
// request must end done (or, when cancelled, finished and not done), never stay pending.
#include <filesystem>

#include "launcher/resources/ResourcePath.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/support/FrameWait.h"

namespace loader_test {
namespace {

namespace fs = std::filesystem;
using Resource::EncryptLoadInfo;
using Resource::ResourcePath;
using vessa::LogType;

constexpr const char* kCore = "lua/luacore";

std::string Text(const char* format) {
    std::string s(format);
    s.replace(s.find("{0}"), 3, kCore);
    s.replace(s.find("{1}"), 3, ".assetbundle");
    return s;
}

class FailureTest : public LoaderFixture {
protected:
    Bytes plain = MakeBundle({{"Lua/LuaCore", "return 42"}});
    Bytes garbage = ToBytes(std::string(3000, 'g'));

    // Engine load failures of the decoded copy so far.
    size_t DecodedLoadFailures() {
        return log.Count(LogType::Error, "AssetBundle: cannot load '" + DecodedCopy(kCore) + "'");
    }
};

// Guards the retry rule with the runtime decode-save switch: a packaged file that always decodes to
// garbage is decoded and tried four times (three deletions), then ends with the decode-stream error.
TEST_F(FailureTest, GarbageDecodesFourTimesThenFails) {
    AddPackagedBundle(kCore, garbage, Cipher::Xor);
    Start(Cipher::Xor, true);
    loader->SetRuntimeDecodeSaveFile(true);
    for (bool async : {true, false}) {
        SCOPED_TRACE(async);
        log.Clear();
        auto info = Bundle(kCore, 0);
        if (async) {
            info->StartLoadAssetBundle();
            ASSERT_TRUE(StepUntilDone(info));
            EXPECT_EQ(info->error, Text("Encrypt Load Not Found Decode Stream bundlePath:{0} suffix:{1}"));
        } else {
            info->StartLoadAssetBundle_Sync();
            ASSERT_TRUE(info->isDone);
            EXPECT_EQ(info->error,
                      Text("Encrypt Sync Load Not Found Decode Stream bundlePath:{0} suffix:{1}"));
        }
        EXPECT_FALSE(info->bundle);
        EXPECT_EQ(DecodedLoadFailures(), 4u);
    }
}

// Guards the retry without the switch: a corrupt decoded copy is deleted after one failure and the
// packaged copy is decoded in memory, which loads.
TEST_F(FailureTest, CorruptDecodedCopyIsReplacedFromPackagedCopy) {
    AddPackagedBundle(kCore, plain, Cipher::Xor);
    Start(Cipher::Xor);
    WriteFile(DecodedCopy(kCore), garbage);
    auto info = Bundle(kCore, 0);
    info->StartLoadAssetBundle();
    ASSERT_TRUE(StepUntilDone(info));
    EXPECT_EQ(CoreText(info->bundle.Get()), "return 42");
    EXPECT_FALSE(info->error);
    EXPECT_EQ(DecodedLoadFailures(), 1u);
    EXPECT_FALSE(fs::exists(DecodedCopy(kCore)));
}

// Guards the final in-memory attempt: garbage everywhere ends after one decoded-copy failure and
// one in-memory load with the stream error.
TEST_F(FailureTest, CorruptDecodedAndPackagedCopiesEndWithStreamError) {
    AddPackagedBundle(kCore, garbage, Cipher::Xor);
    Start(Cipher::Xor);
    WriteFile(DecodedCopy(kCore), garbage);
    auto info = Bundle(kCore, 0);
    info->StartLoadAssetBundle();
    ASSERT_TRUE(StepUntilDone(info));
    EXPECT_EQ(info->error, Text("Encrypt Load Not Found Stream bundlePath:{0} suffix:{1}"));
    EXPECT_EQ(DecodedLoadFailures(), 1u);
    EXPECT_EQ(log.Count(LogType::Error, "AssetBundle: cannot load bundle from memory"), 1u);
}

struct MissingCase {
    const char* name;
    Cipher cipher;
    bool packagedPresent;  // else missing
    bool packagedCorrupt;
    bool localOnly;          // StartLoadLocalAssetBundle
    const char* asyncError;  // nullptr: no error
    const char* syncError;
};

class MissingTest : public FailureTest, public ::testing::WithParamInterface<MissingCase> {};

// Guards that missing and corrupt files end as done requests with the documented error (or none),
// in both forms, instead of staying pending.
TEST_P(MissingTest, EndsDoneWithItsError) {
    const MissingCase& c = GetParam();
    if (c.packagedPresent) AddPackagedBundle(kCore, c.packagedCorrupt ? garbage : plain, c.cipher);
    Start(c.cipher);
    for (bool async : {true, false}) {
        SCOPED_TRACE(async);
        auto info = Bundle(kCore, 0);
        if (async) {
            if (c.localOnly)
                info->StartLoadLocalAssetBundle();
            else
                info->StartLoadAssetBundle();
            ASSERT_TRUE(StepUntilDone(info));
        } else {
            if (c.localOnly)
                info->StartLoadLocalAssetBundle_Sync();
            else
                info->StartLoadAssetBundle_Sync();
            ASSERT_TRUE(info->isDone);
        }
        EXPECT_FALSE(info->bundle);
        EXPECT_FALSE(info->bytes);
        const char* expected = async ? c.asyncError : c.syncError;
        if (expected)
            EXPECT_EQ(info->error, Text(expected));
        else
            EXPECT_FALSE(info->error) << *info->error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingTest,
    ::testing::Values(MissingCase{"LocalMissing", Cipher::None, true, false, true,
                                  "Encrypt Load Not Found Local bundlePath:{0} suffix:{1}",
                                  "Encrypt Sync Load Not Found Local bundlePath:{0} suffix:{1}"},
                      MissingCase{"PlainPackagedMissing", Cipher::None, false, false, false,
                                  "Encrypt Load Not Found Stream bundlePath:{0} suffix:{1}",
                                  "Encrypt Sync Load Not Found Stream bundlePath:{0} suffix:{1}"},
                      MissingCase{"PlainPackagedCorrupt", Cipher::None, true, true, false,
                                  "Encrypt Load Not Found Stream bundlePath:{0} suffix:{1}",
                                  "Encrypt Sync Load Not Found Stream bundlePath:{0} suffix:{1}"},
                      MissingCase{"XorPackagedMissing", Cipher::Xor, false, false, false, nullptr, nullptr},
                      MissingCase{"XorPackagedCorrupt", Cipher::Xor, true, true, false,
                                  "Encrypt Load Not Found Stream bundlePath:{0} suffix:{1}",
                                  "Encrypt Sync Load Not Found Stream bundlePath:{0} suffix:{1}"},
                      MissingCase{"AesPackagedMissing", Cipher::Aes, false, false, false, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards an AES packaged file that is no AES text: the in-memory decode fails (logged) and the
// request ends as for a missing packaged copy.
TEST_F(FailureTest, AesFileThatDoesNotDecipher) {
    AddPackaged("Android/lua/luacore.assetbundle", garbage);
    Start(Cipher::Aes);
    auto info = Bundle(kCore, 2);
    info->StartLoadAssetBundle();
    ASSERT_TRUE(StepUntilDone(info));
    EXPECT_FALSE(info->bundle);
    EXPECT_FALSE(info->bytes);
    EXPECT_FALSE(info->error);
}

// Guards the missing local copy's timing: progress 0 with the error set for one frame, then done.
TEST_F(FailureTest, MissingLocalCopyIsDoneOneFrameLater) {
    Start(Cipher::None);
    auto info = Bundle(kCore, 0);
    info->StartLoadLocalAssetBundle();
    EXPECT_FALSE(info->isDone);
    EXPECT_EQ(info->progress, 0);
    EXPECT_TRUE(info->error);
    StepFrames(1);
    EXPECT_TRUE(info->isDone);
    EXPECT_EQ(info->progress, 1);
}

// Guards cancellation during an engine load: the bundle that arrives afterwards is unloaded with its
// objects and the request never becomes done (local copy, packaged copy, in-memory decode).
TEST_F(FailureTest, CancelledLoadsUnloadTheirBundle) {
    AddPackagedBundle(kCore, plain, Cipher::Xor);
    Start(Cipher::Xor);
    WriteFile(LocalCopy("lua/local"), plain);
    for (const char* path : {"lua/local", kCore}) {
        SCOPED_TRACE(path);
        auto info = Bundle(path, 2);
        info->StartLoadAssetBundle();
        info->Dispose();
        ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return info->progress == 1; }));
        StepFrames(2);
        EXPECT_FALSE(info->isDone);
        EXPECT_FALSE(info->bundle);
        EXPECT_FALSE(info->bytes);
        EXPECT_EQ(LoadedBundleCount(), 0u);
    }
}

// Guards the checked decode into a decoded copy (bytes-only requests once returned a partial file or
// read a missing one and never finished): when the copy cannot be written, nothing is left behind
// and the bytes come from an in-memory decode instead.
TEST_F(FailureTest, FailedDecodeIntoCopyFallsBackToMemory) {
    AddPackagedBundle(kCore, plain, Cipher::Xor);
    Start(Cipher::Xor, true);
    loader->SetRuntimeDecodeSaveFile(true);
    // A file where the decoded copy's folder should be: the decode cannot write.
    WriteFile(ResourcePath::localRootPath + "DecodeStreamAsset/lua", ToBytes("blocker"));
    for (bool async : {true, false}) {
        SCOPED_TRACE(async);
        auto info = Bundle(kCore, 1);
        if (async) {
            info->StartLoadAssetBundle();
            ASSERT_TRUE(StepUntilDone(info));
        } else {
            info->StartLoadAssetBundle_Sync();
            ASSERT_TRUE(info->isDone);
        }
        ASSERT_TRUE(info->bytes);
        EXPECT_EQ(*info->bytes, plain);
        EXPECT_FALSE(info->error);
        EXPECT_FALSE(fs::exists(DecodedCopy(kCore)));
    }
    EXPECT_GE(log.Count(LogType::Error, "Decode Stream Asset Error:"), 2u);
}

// Guards the on-request decode: it reports whether it wrote the decoded copy, leaves none behind
// when it could not, and writes the whole deciphered file when it can.
TEST_F(FailureTest, StartDecodeStreamEncryptAssetReportsItsResult) {
    AddPackagedBundle(kCore, plain, Cipher::Xor);
    Start(Cipher::Xor, true);
    WriteFile(ResourcePath::localRootPath + "DecodeStreamAsset/lua", ToBytes("blocker"));
    auto info = Bundle(kCore, 1);
    EXPECT_FALSE(loader->StartDecodeStreamEncryptAsset(*info));
    EXPECT_FALSE(fs::exists(DecodedCopy(kCore)));
    fs::remove(ResourcePath::localRootPath + "DecodeStreamAsset/lua");
    EXPECT_TRUE(loader->StartDecodeStreamEncryptAsset(*info));
    EXPECT_EQ(ReadFile(DecodedCopy(kCore)), plain);
}

}  // namespace
}  // namespace loader_test
