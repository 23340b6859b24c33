#include "tests/launcher/loader/LoaderTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/pack/BundlePacker.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/PlatformToolsOther.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "tests/support/FrameWait.h"

namespace loader_test {

namespace fs = std::filesystem;
using Resource::EncryptLoadInfo;
using Resource::EorEncrypt;
using Resource::ResourcePath;

const char* CipherName(Cipher c) {
    switch (c) {
        case Cipher::None:
            return "None";
        case Cipher::Xor:
            return "Xor";
        case Cipher::Aes:
            return "Aes";
    }
    return "?";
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

Bytes MakeBundle(const std::vector<std::pair<std::string, std::string>>& texts, size_t padBytes) {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("vessa-loader-bundle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    for (const auto& [name, text] : texts) WriteFile((dir / "in" / (name + ".txt")).string(), ToBytes(text));
    if (padBytes > 0) {
        Bytes pad(padBytes);
        std::mt19937 rng(11);
        for (auto& b : pad) b = static_cast<uint8_t>(rng());
        WriteFile((dir / "in" / "Pad.bytes").string(), pad);
    }
    vessa::pack::BundlePacker packer;
    std::string error;
    Bytes out;
    if (packer.AddDirectory(dir / "in", &error) &&
        packer.Write(dir / "out.assetbundle", vessa::BundleCompression::LZ4Runtime,
                     vessa::bundle_format::kDefaultBlockSize, &error))
        out = ReadFile((dir / "out.assetbundle").string());
    else
        ADD_FAILURE() << "bundle fixture: " << error;
    fs::remove_all(dir);
    return out;
}

Bytes MakePng(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 40;
        rgba[i + 2] = 90;
        rgba[i + 3] = 255;
    }
    Bytes png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<Bytes*>(ctx);
            auto* p = static_cast<uint8_t*>(data);
            out->insert(out->end(), p, p + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

void UseCipher(Cipher c) {
    EorEncrypt& cipher = EorEncrypt::Instance();
    cipher.ResetEncrypt();
    if (c == Cipher::Xor) cipher.InitMd5Key("loader-test-xor-key");
    if (c == Cipher::Aes) {
        auto root = nlohmann::ordered_json::parse(
            R"({"AES_Hash_Config":{"encryptBytes":"true","encryptMerge":"false","encryptNames":"false",)"
            R"("encryptMethod":"aes"}})");
        cipher.SetAesFileHash(root);
    }
}

Bytes Encipher(Bytes plain, const std::string& resName, const std::string& suffix) {
    const EorEncrypt& cipher = EorEncrypt::Instance();
    if (cipher.IsXorEncrypt()) {
        cipher.EorBytes(plain);
        return plain;
    }
    if (cipher.IsAesEncrypt()) {
        auto out = AESEncryptScript::EncryptBytes(plain, cipher.GetResHashKey(resName, suffix));
        return out ? *out : Bytes();
    }
    return plain;
}

void ResetStatics() {
    vessa::Application::ResetForTests();
    vessa::Screen::ResetForTests();
    Game::Plugin::GameSetting::ResetForTests();
    CustomLog::ResetForTests();
    ResourcePath::ResetForTests();
    EorEncrypt::Instance().ResetForTests();
    Game::Plugin::PlatformTools::ResetForTests();
    AESEncryptScript::ResetForTests();
    Resource::ResourceRecord::ResetForTests();
    Resource::PluginsErrorHandle::SetDecodedCopies({});
    Resource::UpdateBaseUIManager::ResetForTests();
    Resource::UpdateSplashView::ResetForTests();
    Resource::UpdateBaseLanguage::ClearLanuageString();
    vessa::BuiltinResources::Clear();
}

void LoaderFixture::SetUp() {
    ResetStatics();
    player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
}

void LoaderFixture::TearDown() {
    vessa::AssetBundle::UnloadAllAssetBundles(true);
    ResetStatics();  // drops the platform tools' activity before the device goes
    vessa::Device::Unmount();
    player.reset();
    ResetStatics();
}

void LoaderFixture::AddPackaged(const std::string& relative, Bytes bytes) {
    packaged.emplace_back(relative, std::move(bytes));
}

void LoaderFixture::AddPackagedBundle(const std::string& resPath, const Bytes& plainBundle, Cipher cipher) {
    UseCipher(cipher);
    AddPackaged("Android/" + resPath + ".assetbundle", Encipher(plainBundle, resPath, ".assetbundle"));
}

void LoaderFixture::Start(Cipher cipher, bool plainRoot) {
    for (const auto& [relative, bytes] : packaged) {
        if (plainRoot)
            WriteFile(UnpackedRoot() + relative, bytes);
        else
            device.AddPackagedFile(relative, std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_TRUE(device.Write());
    ASSERT_TRUE(vessa::Device::Mount(device.folder()));
    ResourcePath::Init();
    Resource::ResourceRecord::SetDataDirectorySource([] { return ResourcePath::localPath; });
    if (plainRoot) {
        ResourcePath::streamingRootPath = UnpackedRoot();
        Game::Plugin::PlatformTools::ResetForTests(std::make_unique<Game::Plugin::PlatformToolsOther>());
    }
    UseCipher(cipher);
    ResourcePath::InitEncrypt();
    vessa::GameObject* launcher = vessa::GameObject::Create("Launcher");
    loader = launcher->AddComponent<Resource::EncryptLoadManager>();
    loader->CheckIsEncrypt();
}

std::shared_ptr<EncryptLoadInfo> LoaderFixture::Bundle(const std::string& resPath, int mode) {
    auto info = EncryptLoadInfo::NewLoadBundle(resPath, std::nullopt);
    info->loadMode = mode;
    return info;
}

bool LoaderFixture::StepUntilDone(const std::shared_ptr<EncryptLoadInfo>& info) {
    return vessa::test::StepUntil(*player, [&] { return info->isDone; });
}

void LoaderFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i) player->Step(1.0 / 60.0);
}

std::string LoaderFixture::LocalCopy(const std::string& resPath) const {
    return ResourcePath::GetDecompressPath(resPath, std::nullopt);
}

std::string LoaderFixture::DecodedCopy(const std::string& resPath) const {
    return Resource::EncryptLoadManager::GetDecodeStreamAssetPath(resPath, ".assetbundle");
}

std::string CoreText(vessa::AssetBundle* bundle) {
    if (!bundle) return {};
    auto* text = bundle->LoadAsset<vessa::TextAsset>("Lua/LuaCore");
    return text ? text->text() : std::string();
}

size_t LoadedBundleCount() {
    return vessa::AssetBundle::GetAllLoadedAssetBundles().size();
}

}  // namespace loader_test
