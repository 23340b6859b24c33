// The code-bundle route of the hand-over, on a device whose built-in module has no main type: the
// packaged copy (XOR-coded by the resource cipher), the data-directory copy taken only once its
// module image verifies, and the documented failures of broken, tampered and missing bundles.
#include "engine/assets/AssetBundle.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "tests/launcher/startup/StartupTestSupport.h"

namespace startup_test {
namespace {

using vessa::PlayerPrefs;

constexpr const char* kPackagedCode = "Android/code/code.assetbundle";

class CodeBundleTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // A module without "MainApp": the device takes the code-bundle route.
        vessa::GameCodeModules::RegisterBuiltin(std::string(vessa::GameCodeModules::kGameCodeModule), {});
        setting = DefaultGameSetting();
        setting["Hash_Config"]["md5FileHash"] = "code-xor-key";
    }
    // The packaged copy as the packaging enciphers it.
    void AddPackagedCode(Bytes image) {
        Resource::EorEncrypt& cipher = Resource::EorEncrypt::Instance();
        cipher.InitMd5Key(std::string("code-xor-key"));
        cipher.EorBytes(image);
        cipher.ResetEncrypt();
        AddPackaged(kPackagedCode, image);
    }
    std::string DataCopyPath() const {
        return vessa::Application::persistentDataPath() + "/GameData/code/code.assetbundle";
    }
    // The main component the launcher object carries, by type name.
    bool HasMainComponent(ApplicationStart* launcher) const {
        for (vessa::Component* c : launcher->gameObject()->GetComponents<vessa::Component>())
            if (c->GetType().name == "MainApp") return true;
        return false;
    }

    Json setting;
};

// Guards the packaged route: the XOR-coded copy is read through the web request, decoded, and its
// signed module yields the main component; isKelp is set and the route ends the start-up.
TEST_F(CodeBundleTest, PackagedCopyHandsOverToTheModuleMainApp) {
    AddPackagedCode(CodeBundleImage(SignedModuleImage()));
    ASSERT_TRUE(Mount(setting));
    ApplicationStart* launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp:"));
    EXPECT_TRUE(launcher->isKelp());
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "-----load streaming code finish-----"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "code bundle MainApp.Awake"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "mainScript is null? : False"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "GameLogicStart isKelp: True"));
    EXPECT_TRUE(HasMainComponent(launcher));
    EXPECT_EQ(launcher->gameObject()->GetComponent<MainApp>(), nullptr);  // not the built-in stand-in
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_Core_Files));
    EXPECT_TRUE(vessa::AssetBundle::GetAllLoadedAssetBundles().empty());  // the bundle is unloaded
}

// Guards the data-directory copy: a verified one is used as it is (no XOR, no packaged read).
TEST_F(CodeBundleTest, VerifiedDataDirectoryCopyIsUsed) {
    ASSERT_TRUE(Mount(setting));
    WriteFile(DataCopyPath(), CodeBundleImage(SignedModuleImage()));
    ApplicationStart* launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp: True"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "code bundle MainApp.Awake"));
    EXPECT_FALSE(log.Has(vessa::LogType::Log, "-----load streaming code finish-----"));
    EXPECT_TRUE(HasMainComponent(launcher));
}

struct DataCase {
    const char* name;
    Bytes (*data)();
};
Bytes TamperedImage() {
    Bytes image = SignedModuleImage();
    image[image.size() / 2] ^= 0x01;
    return CodeBundleImage(image);
}
const DataCase kDataCases[] = {
    {"tampered module image", TamperedImage},
    {"not a bundle", [] { return Bytes(600, 0x42); }},
    {"shorter than the filler", [] { return Bytes(100, 0x42); }},
    {"empty file", [] { return Bytes(); }},
};

class UnverifiedDataCopyTest : public CodeBundleTest, public ::testing::WithParamInterface<DataCase> {};

// Guards the integrity rule: a downloaded copy that does not verify (a flipped byte, bytes that are
// no bundle, a short file) runs no code, marks nothing and leaves the packaged copy to be used.
TEST_P(UnverifiedDataCopyTest, CountsAsAbsent) {
    AddPackagedCode(CodeBundleImage(SignedModuleImage()));
    ASSERT_TRUE(Mount(setting));
    WriteFile(DataCopyPath(), GetParam().data());
    ApplicationStart* launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged("GameLogicStart isKelp: True"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "Data path code not verified"));
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "-----load streaming code finish-----"));
    EXPECT_EQ(log.Count(vessa::LogType::Log, "code bundle MainApp.Awake"), 1u);
    EXPECT_TRUE(HasMainComponent(launcher));
    EXPECT_FALSE(PlayerPrefs::HasKey(PluginNameDefine::Restart_Delete_Core_Files));
    EXPECT_FALSE(launcher->hasShowError);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnverifiedDataCopyTest, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::to_string(info.index); });

struct PackagedCase {
    const char* name;
    std::optional<Bytes> (*image)();
    bool marked;    // clear-core mark and error view
    bool finished;  // the start-up reaches its last line
    const char* line;
};
const PackagedCase kPackagedCases[] = {
    {"tampered", [] { return std::optional<Bytes>(TamperedImage()); }, true, true,
     "mainScript is null? : True"},
    {"shorter than the filler", [] { return std::optional<Bytes>(Bytes(255, 7)); }, true, true,
     "----code bytes too short----:255"},
    {"exactly the filler", [] { return std::optional<Bytes>(Bytes(256, 7)); }, true, false,
     "does not load as an asset bundle"},
    {"missing", [] { return std::optional<Bytes>(); }, false, false, "----Load streaming code error----:"},
};

class PackagedFailureTest : public CodeBundleTest, public ::testing::WithParamInterface<PackagedCase> {};

// Guards the packaged copy's failures: a tampered or too-short image gives no main type (clear-core
// mark, error view, the start-up goes on to its end); an image of exactly 256 bytes leaves an empty
// bundle that does not load, which fails the step through the capture; an unreadable copy stops the
// start-up after its error line with nothing marked.
TEST_P(PackagedFailureTest, EndsAsDocumented) {
    const PackagedCase& c = GetParam();
    if (auto image = c.image()) AddPackagedCode(*image);
    ASSERT_TRUE(Mount(setting));
    ApplicationStart* launcher = CreateLauncher();
    ASSERT_TRUE(StepUntilLogged(c.line)) << c.name;
    StepFrames(30);
    EXPECT_EQ(log.Has(vessa::LogType::Log, "GameLogicStart isKelp: True"), c.finished);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::Restart_Delete_Core_Files), c.marked ? 1 : 0);
    EXPECT_EQ(launcher->hasShowError, c.marked);
    EXPECT_FALSE(HasMainComponent(launcher));
    EXPECT_FALSE(log.Has(vessa::LogType::Log, "code bundle MainApp.Awake"));
}
INSTANTIATE_TEST_SUITE_P(Cases, PackagedFailureTest, ::testing::ValuesIn(kPackagedCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace startup_test
