#include "tests/launcher/unzip/ZipTestSupport.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/BuiltinResources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/unzip/ZipHandle.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "tests/support/FrameWait.h"

namespace unzip_test {

namespace fs = std::filesystem;

Bytes MakeZip(const std::vector<ZipEntry>& entries) {
    static std::atomic<int> counter{0};
    std::string path = (fs::temp_directory_path() / ("vessa-zip-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(++counter) + ".zip"))
                           .string();
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        ADD_FAILURE() << "zip_open " << err;
        return {};
    }
    for (const ZipEntry& e : entries) {
        zip_int64_t index;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
            index = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            if (index < 0 && src) zip_source_free(src);
        }
        if (index < 0) {
            ADD_FAILURE() << "add " << e.name << ": " << zip_strerror(za);
            continue;
        }
        if (e.crypt != Crypt::None) {
            zip_uint16_t method = e.crypt == Crypt::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
            if (zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), method, e.password.c_str()) !=
                0)
                ADD_FAILURE() << "encrypt " << e.name << ": " << zip_strerror(za);
        }
        // libzip 1.7 writes a wrong password check byte when the time of a traditionally encrypted
        // entry is changed, so those keep the time libzip gives them.
        if (e.crypt != Crypt::Traditional)
            zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), e.mtime, 0);
    }
    if (zip_close(za) != 0) {
        ADD_FAILURE() << "zip_close: " << zip_strerror(za);
        zip_discard(za);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

Bytes MakeZip(std::vector<ZipEntry> entries, Crypt crypt, const std::string& password) {
    for (ZipEntry& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') continue;
        e.crypt = crypt;
        e.password = password;
    }
    return MakeZip(entries);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

void ResetStatics() {
    ZipHandle::ResetForTests();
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
    LauncherSdkHooks::Set({});
}

}  // namespace

void ZipHandleFixture::SetUp() {
    ResetStatics();
    player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    LauncherSdkHooks::Set({[this](const std::string& e) { events.push_back(e); }, {}, {}});
    using Game::Plugin::GameSetting;
    GameSetting::isUseZip = true;
    GameSetting::zipStreamFolderName = "unpacked";
    GameSetting::settingZipName = "setting.zip";
    GameSetting::zipPass = "-bundle-secret";
}

void ZipHandleFixture::TearDown() {
    ZipHandle::ResetForTests();
    ResetStatics();
    vessa::Device::Unmount();
    player.reset();
    ResetStatics();
}

void ZipHandleFixture::AddArchive(const std::string& name, const Bytes& bytes) {
    device.AddPackagedFile(name, std::string(bytes.begin(), bytes.end()));
}

void ZipHandleFixture::Start() {
    ASSERT_TRUE(device.Write());
    ASSERT_TRUE(vessa::Device::Mount(device.folder()));
    Resource::ResourcePath::Init();
    Resource::BaseResTemplates::Register();
    vessa::Screen::Configure(2340, 1080, 400, {});
    launcher = vessa::GameObject::Create("ApplicationStart")->AddComponent<ApplicationStart>();
    launcher->set_enabled(false);  // its own start-up stays out of these tests
    bool ready = false;
    Resource::UpdateBaseUIManager::StartLoadBaseUpdateView([&ready] { ready = true; });
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return ready; }));
}

vessa::RoutineHandle ZipHandleFixture::Run(vessa::Routine routine) {
    return launcher->StartCoroutine(std::move(routine), "zip");
}

bool ZipHandleFixture::StepUntilDone(const vessa::RoutineHandle& h) {
    return vessa::test::StepUntil(*player, [&] { return h.IsDone(); });
}

void ZipHandleFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i) player->Step(1.0 / 60);
}

std::string ZipHandleFixture::Unpacked(const std::string& relative) const {
    return Resource::ResourcePath::streamingRootPath + relative;
}

std::string ZipHandleFixture::TipsText() const {
    auto* t = Resource::UpdateSplashView::tipsText.Get();
    return t ? t->text() : std::string("(no tips text)");
}

bool ZipHandleFixture::TipsShown() const {
    auto* t = Resource::UpdateSplashView::tipsText.Get();
    return t && t->gameObject()->activeSelf();
}

size_t ZipHandleFixture::Events(const std::string& name) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), name));
}

}  // namespace unzip_test
