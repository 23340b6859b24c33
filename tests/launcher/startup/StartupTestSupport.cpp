#include "tests/launcher/startup/StartupTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/BundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/modules/ModuleVerifier.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/startup/ReviewWindow.h"
#include "launcher/startup/StartupRegistration.h"
#include "launcher/unzip/ZipHandle.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "tests/engine/modules/TestKeyPair.h"
#include "tests/support/FrameWait.h"

namespace startup_test {

namespace fs = std::filesystem;

namespace {

vessa::test::TestKeyPair& Keys() {
    static vessa::test::TestKeyPair* keys = new vessa::test::TestKeyPair();
    return *keys;
}

constexpr const char* kDebuggerPrefix = "[LuaDebugger] ";
constexpr const char* kPointPrefix = "point event: ";

}  // namespace

void MainApp::Awake() {
    ApplicationStart::MarkCSMainStart();
    vessa::Debug::Log("builtin MainApp.Awake");
}

Json DefaultGameSetting() {
    return Json::parse(R"({
        "LoadVersion": "2",
        "Hash_Config": {"fileHash": "null", "fullFileHash": "null", "md5FileHash": "null",
                        "aesFileHash": "false", "bugly": "null"},
        "PackageInfo": {"buildEngineVersion": "100"},
        "URL_Config": {"verifyDate": "2001-02-03", "verifyTimeout": "7"},
        "PluginLanguageString": {"CSPluginsCoreErrorTips": "plugins failed", "CSScriptCoreErrorTips": "script failed",
                                 "ConfirmBtnText": "OK"}
    })");
}

const Bytes& SignedModuleImage() {
    static const Bytes image = Keys().SignImage(vessa::test::ReadFileBytes(STARTUP_GAME_MODULE_PATH));
    return image;
}

Bytes CodeBundleImage(const Bytes& moduleImage) {
    std::string error;
    Bytes bundle = vessa::BundleWriter::Write({{"code", vessa::AssetKind::Text, moduleImage}},
                                              vessa::BundleCompression::LZ4, &error);
    EXPECT_FALSE(bundle.empty()) << error;
    const size_t filler = ApplicationStart::kCodeImageFiller;
    Bytes image(bundle.size() + 2 * filler, 0xA5);
    std::copy(bundle.begin(), bundle.end(), image.begin() + static_cast<std::ptrdiff_t>(filler));
    std::fill(image.end() - static_cast<std::ptrdiff_t>(filler), image.end(), 0x5A);
    return image;
}

void ResetStatics() {
    vessa::Application::ResetForTests();
    vessa::Screen::ResetForTests();
    Game::Plugin::GameSetting::ResetForTests();
    CustomLog::ResetForTests();
    Resource::ResourcePath::ResetForTests();
    Resource::EorEncrypt::Instance().ResetForTests();
    Game::Plugin::PlatformTools::ResetForTests();
    AESEncryptScript::ResetForTests();
    Resource::ResourceRecord::ResetForTests();
    Resource::PluginsErrorHandle::SetDecodedCopies({});
    Resource::UpdateBaseUIManager::ResetForTests();
    Resource::UpdateSplashView::ResetForTests();
    Resource::UpdateBaseLanguage::ClearLanuageString();
    vessa::BuiltinResources::Clear();
    ZipHandle::ResetForTests();
    ReviewWindow::SetNowForTests(nullptr);
    LauncherSdkHooks::Set({});
    vessa::Logger::SetOutputEnabled(true);
}

void StartupFixture::SetUp() {
    ResetStatics();
    player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    RegisterStartupTypes();
    vessa::GameCodeModules::RegisterBuiltin<MainApp>(std::string(vessa::GameCodeModules::kGameCodeModule));
    vessa::ModuleVerifier::SetTrustedKeyForTests(Keys().PublicKey());
    LauncherSdkHooks::Set({[](const std::string& e) { vessa::Debug::Log(kPointPrefix + e); }, {}, {}});
}

void StartupFixture::TearDown() {
    vessa::AssetBundle::UnloadAllAssetBundles(true);
    ZipHandle::ResetForTests();
    ResetStatics();  // drops the platform tools' activity before the device goes
    vessa::Device::Unmount();
    player.reset();
    ResetStatics();
    vessa::ModuleVerifier::ResetTrustedKeyForTests();
}

bool StartupFixture::Mount(const Json& gameSetting, bool withVersion) {
    device.AddPackagedFile("PlatformAll/gamesetting.json", gameSetting.dump());
    if (withVersion) device.AddPackagedFile("Android/version.txt", versionText);
    if (!device.Write() || !vessa::Device::Mount(device.folder())) return false;
    Resource::BaseResTemplates::Register();
    vessa::Screen::Configure(2340, 1080, 400, {});
    return true;
}

void StartupFixture::AddPackaged(const std::string& relative, const Bytes& bytes) {
    device.AddPackagedFile(relative, std::string(bytes.begin(), bytes.end()));
}

ApplicationStart* StartupFixture::CreateLauncher() {
    return vessa::GameObject::Create("ApplicationStart")->AddComponent<ApplicationStart>();
}

ApplicationStart* StartupFixture::IdleLauncher() {
    ApplicationStart* launcher = CreateLauncher();
    launcher->set_enabled(false);
    return launcher;
}

bool StartupFixture::RunStage(ApplicationStart* launcher, vessa::Routine stage, int* frames) {
    vessa::RoutineHandle h = launcher->StartCoroutine(std::move(stage), "stage");
    int n = 0;
    // Counts the frames stepped until the stage had ended.
    bool ended = vessa::test::StepUntil(*player, [&] {
        ++n;
        return h.IsDone();
    });
    if (frames) *frames = n;
    return ended && h.status() == vessa::RoutineStatus::Succeeded;
}

bool StartupFixture::StepUntilLogged(const std::string& line) {
    return vessa::test::StepUntil(*player, [&] {
        for (const auto& e : log.entries())
            if (e.message.find(line) != std::string::npos) return true;
        return false;
    });
}

void StartupFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i) player->Step(1.0 / 60);
}

std::vector<std::string> StartupFixture::StageLines() const {
    std::vector<std::string> out;
    for (const auto& e : log.entries()) {
        if (e.message.rfind(kDebuggerPrefix, 0) == 0)
            out.push_back(e.message.substr(std::string(kDebuggerPrefix).size()));
        else if (e.message.rfind(kPointPrefix, 0) == 0)
            out.push_back(e.message);
        else if (e.message.find("MainApp.Awake") != std::string::npos)
            out.push_back(e.message);
    }
    return out;
}

std::string StartupFixture::LoadErrorLog() const {
    Bytes b = ReadFile(Resource::ResourceRecord::LoadErrorLogPath());
    return std::string(b.begin(), b.end());
}

std::string StartupFixture::DataDirectory() const {
    return Resource::ResourcePath::localPath;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace startup_test
