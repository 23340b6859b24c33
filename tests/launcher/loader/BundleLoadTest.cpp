// Resource::EncryptLoadManager bundle loads on fixture devices: the local copy, the packaged copy with
// the cipher off, and the enciphered packaged copy decoded in memory or into a decoded copy, in every
// load mode, asynchronously (frame-stepped) and synchronously.
#include <filesystem>
#include <tuple>

#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "tests/launcher/loader/LoaderTestSupport.h"

namespace loader_test {
namespace {

namespace fs = std::filesystem;
using Resource::EncryptLoadInfo;
using Resource::ResourcePath;

constexpr const char* kCore = "lua/luacore";

class BundleLoadTest : public LoaderFixture {
protected:
    Bytes plain = MakeBundle({{"Lua/LuaCore", "return 42"}});

    void Run(const std::shared_ptr<EncryptLoadInfo>& info, bool async) {
        if (async) {
            info->StartLoadAssetBundle();
            ASSERT_TRUE(StepUntilDone(info)) << "the request stayed pending";
        } else {
            info->StartLoadAssetBundle_Sync();
            ASSERT_TRUE(info->isDone);
        }
        EXPECT_FLOAT_EQ(info->progress, 1);
    }
};

// Guards the local-copy preference: a downloaded copy wins over the packaged one, is loaded as a
// bundle whatever the load mode asks, and never yields bytes.
TEST_F(BundleLoadTest, LocalCopyWinsAndGivesNoBytes) {
    AddPackagedBundle(kCore, MakeBundle({{"Lua/LuaCore", "packaged"}}), Cipher::Xor);
    Start(Cipher::Xor);
    WriteFile(LocalCopy(kCore), plain);
    for (bool async : {true, false}) {
        auto info = Bundle(kCore, 1);
        Run(info, async);
        EXPECT_EQ(CoreText(info->bundle.Get()), "return 42") << async;
        EXPECT_FALSE(info->bytes) << async;
        EXPECT_FALSE(info->error) << async;
        info->bundle->Unload(true);
    }
}

// Guards the cipher-off packaged stage: the packaged copy is read out of the APK (plain file access
// cannot open it) and loaded as it is, also for a bytes-only request, which gets no bytes.
TEST_F(BundleLoadTest, PackagedCopyWithCipherOff) {
    AddPackagedBundle(kCore, plain, Cipher::None);
    Start(Cipher::None);
    ASSERT_FALSE(loader->isEncrypt);
    for (bool async : {true, false}) {
        auto info = Bundle(kCore, 1);
        Run(info, async);
        EXPECT_EQ(CoreText(info->bundle.Get()), "return 42") << async;
        EXPECT_FALSE(info->bytes);
        EXPECT_FALSE(info->error);
        info->bundle->Unload(true);
    }
}

enum class Layout { Apk, Unpacked, UnpackedDecodeSave };

using CaseParam = std::tuple<Cipher, int, bool, Layout>;

class EncipheredLoadTest : public BundleLoadTest, public ::testing::WithParamInterface<CaseParam> {};

// Guards the enciphered packaged copy in every mode: XOR and AES files decode to the original bundle
// (in memory from the APK or an unpacked folder, or through a decoded copy when the switch is on);
// modes 0/1/2 give the bundle, the bytes or both, any other mode neither, and none of them an error.
TEST_P(EncipheredLoadTest, DecodesInEveryMode) {
    auto [cipher, mode, async, layout] = GetParam();
    AddPackagedBundle(kCore, plain, cipher);
    Start(cipher, layout != Layout::Apk);
    ASSERT_TRUE(loader->isEncrypt);
    loader->SetRuntimeDecodeSaveFile(layout == Layout::UnpackedDecodeSave);

    auto info = Bundle(kCore, mode);
    Run(info, async);
    const bool wantsBundle = mode == 0 || mode == 2;
    const bool wantsBytes = mode == 1 || mode == 2;
    EXPECT_EQ(CoreText(info->bundle.Get()), wantsBundle ? "return 42" : "");
    ASSERT_EQ(info->bytes.has_value(), wantsBytes);
    if (wantsBytes) {
        EXPECT_EQ(*info->bytes, plain);
    }
    EXPECT_FALSE(info->error) << *info->error;
    // Only the runtime decode-save switch over plain packaged files writes decoded copies.
    EXPECT_EQ(fs::exists(DecodedCopy(kCore)), layout == Layout::UnpackedDecodeSave);
    if (fs::exists(DecodedCopy(kCore))) {
        EXPECT_EQ(ReadFile(DecodedCopy(kCore)), plain);
    }
}

std::string CaseName(const ::testing::TestParamInfo<CaseParam>& info) {
    const char* layouts[] = {"Apk", "Unpacked", "DecodeSave"};
    return std::string(CipherName(std::get<0>(info.param))) + "_mode" +
           std::to_string(std::get<1>(info.param)) + (std::get<2>(info.param) ? "_async_" : "_sync_") +
           layouts[static_cast<int>(std::get<3>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Loads, EncipheredLoadTest,
                         ::testing::Combine(::testing::Values(Cipher::Xor, Cipher::Aes),
                                            ::testing::Values(0, 1, 2, 7), ::testing::Bool(),
                                            ::testing::Values(Layout::Apk, Layout::Unpacked,
                                                              Layout::UnpackedDecodeSave)),
                         CaseName);

// Guards reuse of decoded copies: the asynchronous load takes an existing decoded copy without the
// packaged file, while the synchronous one never loads a decoded copy without decoding first.
TEST_F(BundleLoadTest, AsyncReusesDecodedCopySyncDoesNot) {
    AddPackagedBundle(kCore, plain, Cipher::Xor);
    Start(Cipher::Xor, true);
    loader->SetRuntimeDecodeSaveFile(true);
    auto first = Bundle(kCore, 0);
    Run(first, true);
    ASSERT_EQ(CoreText(first->bundle.Get()), "return 42");
    first->bundle->Unload(true);
    ASSERT_TRUE(fs::exists(DecodedCopy(kCore)));
    fs::remove(ResourcePath::GetStreamPath(kCore));

    auto reuse = Bundle(kCore, 0);
    Run(reuse, true);
    EXPECT_EQ(CoreText(reuse->bundle.Get()), "return 42");
    reuse->bundle->Unload(true);

    auto sync = Bundle(kCore, 0);
    Run(sync, false);
    EXPECT_FALSE(sync->bundle);
    EXPECT_FALSE(sync->error);  // as a missing packaged copy
}

// Guards the request factories and Dispose: default suffix, types, the setting path, and a Dispose
// that clears everything except the load mode.
TEST_F(BundleLoadTest, RequestFactoriesAndDispose) {
    Start(Cipher::None);
    auto bundle = EncryptLoadInfo::NewLoadBundle("ui/main", std::nullopt);
    EXPECT_EQ(bundle->loadInfoType, 1);
    EXPECT_EQ(bundle->suffix, ".assetbundle");
    EXPECT_TRUE(bundle->bValid);
    EXPECT_EQ(Resource::EncryptLoadManager::GetDecodeStreamAssetPath("ui/main", std::nullopt),
              ResourcePath::localRootPath + "DecodeStreamAsset/ui/main");
    auto tex = EncryptLoadInfo::NewLoadStreamTexture("/any/path.png");
    EXPECT_EQ(tex->loadInfoType, 2);
    EXPECT_EQ(tex->loadDirectPath, "/any/path.png");
    auto setting = EncryptLoadInfo::NewLoadStreamSettingAssets("PlatformAll/config", ".json");
    EXPECT_EQ(setting->loadInfoType, 3);
    EXPECT_EQ(setting->loadDirectPath, ResourcePath::streamingRootPath + "PlatformAll/config.json");

    bundle->loadMode = 2;
    bundle->error = "x";
    bundle->progress = 0.5f;
    bundle->Dispose();
    EXPECT_FALSE(bundle->bValid);
    EXPECT_EQ(bundle->loadInfoType, 0);
    EXPECT_FALSE(bundle->bundlePath || bundle->suffix || bundle->error || bundle->loadDirectPath);
    EXPECT_EQ(bundle->progress, 0);
    EXPECT_EQ(bundle->loadMode, 2);
}

}  // namespace
}  // namespace loader_test
