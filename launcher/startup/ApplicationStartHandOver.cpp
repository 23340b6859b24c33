// ApplicationStart: the hand-over of the game code. The main component comes from the built-in
// game-code module, or from the code bundle: a code-bundle image holds, between 128 bytes of filler
// at each end, an asset bundle whose first asset is the module image. The module image only becomes
// code after the engine's signature check (GameCodeModules::LoadFromImage); a data-directory copy
// that does not give a verified module is treated as absent and the packaged copy is used.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/io/WebRequest.h"
#include "engine/modules/GameCodeModules.h"
#include "launcher/log/CustomLog.h"
#include "launcher/records/PluginsErrorHandle.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/startup/ApplicationStart.h"

namespace fs = std::filesystem;
using Resource::ResourcePath;
using vessa::GameCodeModules;
using vessa::Routine;

namespace {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Unloads a bundle with everything loaded from it when the scope ends.
struct BundleUnloader {
    vessa::Ref<vessa::AssetBundle> bundle;
    ~BundleUnloader() {
        if (vessa::AssetBundle* b = bundle.Get()) b->Unload(true);
    }
};

}  // namespace

void ApplicationStart::AddBuiltinMainComponent() {
    auto module = GameCodeModules::FindBuiltin(GameCodeModules::kGameCodeModule);
    if (!module) {
        CustomLog::LogerError("----game-code module not built in----:" +
                              std::string(GameCodeModules::kGameCodeModule));
        return;
    }
    module->AddComponentTo(gameObject(), GameCodeModules::kMainType);
}

Routine ApplicationStart::LoadKelpCode() {
    std::string local = ResourcePath::GetDecompressPath("code/code");
    std::error_code ec;
    if (fs::is_regular_file(local, ec)) {
        std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(local);
        if (bytes && ReadAndInitDll(std::move(*bytes), true) != DllResult::Absent) {
            codeRouteFinished_ = true;
            co_return;
        }
        CustomLog::LogerError("----Data path code not verified, load streaming code----:" + local);
    }
    co_await LoadStreamDllMain();
}

Routine ApplicationStart::LoadStreamDllMain() {
    std::string path = ResourcePath::GetStreamPath("code/code");
    auto request = vessa::WebRequest::Get(path);
    co_await request->SendWebRequest();
    if (request->result() != vessa::WebRequest::Result::Success) {
        CustomLog::LogerError("----Load streaming code error----:" + path + " " + request->error());
        request->Dispose();
        co_return;
    }
    CustomLog::Loger("-----load streaming code finish-----");
    std::vector<uint8_t> bytes = request->data();
    request->Dispose();
    Resource::EorEncrypt::Instance().EorBytes(bytes);
    ReadAndInitDll(std::move(bytes), false);
    codeRouteFinished_ = true;
}

ApplicationStart::DllResult ApplicationStart::ReadAndInitDll(std::vector<uint8_t> bytes, bool dataCopy) {
    if (bytes.empty()) {
        if (!dataCopy) CustomLog::LogerError("----Load wwwBytes code error----");
        return DllResult::Absent;
    }
    const size_t n = bytes.size();
    BundleUnloader unloader;
    const vessa::TypeInfo* mainType = nullptr;
    std::shared_ptr<const vessa::GameCodeModule> module;
    if (n < 2 * kCodeImageFiller) {
        // Too short to hold the filler: nothing to slice, the image is broken.
        CustomLog::LogerError("----code bytes too short----:" + std::to_string(n));
        if (dataCopy) return DllResult::Absent;
    } else {
        CustomLog::Loger("www bytes.Length=" + std::to_string(n) +
                         " code bytes.Length = " + std::to_string(n - 2 * kCodeImageFiller));
        std::vector<uint8_t> kept(bytes.begin() + kCodeImageFiller, bytes.end() - kCodeImageFiller);
        vessa::AssetBundle* bundle = vessa::AssetBundle::LoadFromMemory(std::move(kept));
        if (!bundle) {
            if (dataCopy) return DllResult::Absent;
            // As the engine would fail the step: the capture marks clear-core and shows the error view.
            throw std::runtime_error("the code bundle image does not load as an asset bundle");
        }
        unloader.bundle = bundle;
        std::vector<vessa::Object*> assets = bundle->LoadAllAssets();
        if (!assets.empty()) {
            auto* text = assets.front() && assets.front()->Is<vessa::TextAsset>()
                             ? static_cast<vessa::TextAsset*>(assets.front())
                             : nullptr;
            CustomLog::Loger("load assets.Length > 0, asset.bytes=" +
                             std::to_string(text ? text->bytes().size() : 0));
            if (text) module = GameCodeModules::LoadFromImage(text->bytes());
        } else {
            CustomLog::Loger("load assets.Length == 0");
        }
        if (!module && dataCopy) return DllResult::Absent;
        mainType = module ? module->FindType(GameCodeModules::kMainType) : nullptr;
        if (mainType) module->AddComponentTo(gameObject(), GameCodeModules::kMainType);
    }
    CustomLog::Loger(std::string("mainScript is null? : ") + (mainType ? "False" : "True") + " ");
    if (mainType) return DllResult::Attached;
    hasClearCore = true;
    Resource::PluginsErrorHandle::MarkClearCoreFiles(
        "=====Selk MainScript is null, Clear Data Path Core Files=====");
    ShowErrorTips();
    return DllResult::NoMainType;
}
