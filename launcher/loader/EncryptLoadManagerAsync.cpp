// The loader's asynchronous stages: step routines on the loader component, resumed once per frame.
// Each stage reads the request's path fields when it begins, so a stage running after a cancel
// (which clears them) never works on cleared fields.
#include "engine/io/WebRequest.h"
#include "launcher/loader/EncryptLoadFiles.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/resources/PlatformTools.h"

namespace Resource {

using vessa::AssetBundle;
using vessa::Routine;
using vessa::WaitForNextFrame;

namespace {

// Final step of a stage that ran an engine load: a live request takes the bundle (or the error
// text), a cancelled one never becomes done and the bundle goes back.
void FinishEngineLoad(EncryptLoadInfo& info, AssetBundle* bundle, std::string_view errorText) {
    info.progress = 1;
    if (!info.bValid) {
        if (bundle) bundle->Unload(true);
        return;
    }
    info.bundle = bundle;
    if (bundle)
        info.error.reset();
    else
        info.error = info.FormatText(errorText);
    info.isDone = true;
}

}  // namespace

Routine EncryptLoadManager::LoadBundleFile_Internal(std::string path, EncryptLoadInfoPtr info,
                                                    BundleSlot out) {
    if (EncryptLoadFiles::IsPackagedPath(path)) {
        // Plain file access cannot open the package: the web request reads it on a worker thread.
        auto request = vessa::WebRequest::Get(path);
        co_await request->SendWebRequest();
        bool ok = request->result() == vessa::WebRequest::Result::Success;
        Bytes bytes = ok ? request->data() : Bytes();
        request->Dispose();
        if (!ok) co_return;  // no bundle
        co_await LoadBundleMemory_Internal(std::move(bytes), info, out);
        co_return;
    }
    auto load = AssetBundle::LoadFromFileAsync(path);
    while (!load->isDone()) {
        info->progress = load->progress();
        co_await WaitForNextFrame();
    }
    *out = load->assetBundle();
}

Routine EncryptLoadManager::LoadBundleMemory_Internal(Bytes bytes, EncryptLoadInfoPtr info, BundleSlot out) {
    auto load = AssetBundle::LoadFromMemoryAsync(std::move(bytes));
    while (!load->isDone()) {
        info->progress = load->progress();
        co_await WaitForNextFrame();
    }
    *out = load->assetBundle();
}

// A: the local copy when it exists, else the packaged stage.
Routine EncryptLoadManager::LoadAssetBundle_Internal(EncryptLoadInfoPtr info) {
    if (EncryptLoadFiles::IsPlainFile(EncryptLoadFiles::LocalPath(*info)))
        co_await LoadLocalBundle_Internal(info);
    else
        co_await LoadStreamBundle_Internal(info);
}

// A1: the local copy, always as a bundle and never with bytes.
Routine EncryptLoadManager::LoadLocalBundle_Internal(EncryptLoadInfoPtr info) {
    const std::string local = EncryptLoadFiles::LocalPath(*info);
    if (!EncryptLoadFiles::IsPlainFile(local)) {
        info->bundle = nullptr;
        info->error = info->FormatText(kLocalError);
        info->progress = 0;
        co_await WaitForNextFrame();
        info->Finish();
        co_return;
    }
    auto slot = std::make_shared<vessa::Ref<AssetBundle>>();
    co_await LoadBundleFile_Internal(local, info, slot);
    info->bytes.reset();
    FinishEngineLoad(*info, slot->Get(), kLocalError);
}

// A2: the packaged copy as it is, or through the cipher.
Routine EncryptLoadManager::LoadStreamBundle_Internal(EncryptLoadInfoPtr info) {
    if (isEncrypt) {
        co_await LoadStreamEncryptBundle_Internal(info);
        co_return;
    }
    auto slot = std::make_shared<vessa::Ref<AssetBundle>>();
    co_await LoadBundleFile_Internal(EncryptLoadFiles::PackagedPath(*info), info, slot);
    info->bytes.reset();
    FinishEngineLoad(*info, slot->Get(), kStreamError);
}

// A2, cipher on: an existing decoded copy first, else decode the packaged copy.
Routine EncryptLoadManager::LoadStreamEncryptBundle_Internal(EncryptLoadInfoPtr info) {
    auto decoded = EncryptLoadFiles::DecodedPath(*info);
    if (decoded && EncryptLoadFiles::IsPlainFile(*decoded))
        co_await Do_LoadDecodeStreamBundle_Internal(info, 0);
    else
        co_await Do_LoadStreamEncryptBundle_Internal(info, 0);
}

// A3: the decoded copy. One that does not load (or read) is deleted and rebuilt while the attempt
// count allows; the fourth failure is final.
Routine EncryptLoadManager::Do_LoadDecodeStreamBundle_Internal(EncryptLoadInfoPtr info, int tryCount) {
    const bool wantsBundle = info->WantsBundle();
    const bool wantsBytes = info->WantsBytes();
    auto decodedPath = EncryptLoadFiles::DecodedPath(*info);
    const std::string decoded = decodedPath.value_or("");
    auto slot = std::make_shared<vessa::Ref<AssetBundle>>();
    if (wantsBundle && decodedPath) co_await LoadBundleFile_Internal(decoded, info, slot);
    AssetBundle* bundle = slot->Get();

    bool failed = wantsBundle && !bundle;
    std::optional<Bytes> bytes;
    if (!failed && wantsBytes) {
        bytes = EncryptLoadFiles::ReadWhole(decoded);
        failed = !bytes;
    }
    if (failed && tryCount <= kMaxRetry) {
        if (bundle) bundle->Unload(true);
        if (!info->bValid) co_return;  // cancelled: its fields are cleared, nothing to retry with
        DeleteFailedDecodedCopy(*info, decoded);
        co_await Do_LoadStreamEncryptBundle_Internal(info, tryCount + 1);
        co_return;
    }

    info->progress = 1;
    if (!info->bValid) {
        if (bundle) bundle->Unload(true);
        co_return;
    }
    if (wantsBytes) info->bytes = std::move(bytes);
    info->bundle = bundle;
    if (failed)
        info->error = info->FormatText(kDecodeError);
    else
        info->error.reset();
    info->Finish();
}

// A4: decode the packaged copy, into a decoded copy when the switch allows, else in memory.
Routine EncryptLoadManager::Do_LoadStreamEncryptBundle_Internal(EncryptLoadInfoPtr info, int tryCount) {
    const std::string packaged = EncryptLoadFiles::PackagedPath(*info);
    if (bRunTimeDecodeSave && EncryptLoadFiles::IsPlainFile(packaged)) {
        auto decoded = EncryptLoadFiles::DecodedPath(*info);
        if (decoded && Do_DecodeStreamEncryptAsset_Internal(*info, packaged, *decoded)) {
            co_await Do_LoadDecodeStreamBundle_Internal(info, tryCount);
            co_return;
        }
        // The decode failed and left nothing behind: go on in memory.
    }
    std::optional<Bytes> bytes;
    if (Game::Plugin::PlatformTools::Instance().IsApkFileExist(packaged))
        bytes = EncryptLoadFiles::DecodeInMemory(packaged, info->bundlePath, info->suffix);
    const bool wantsBundle = info->WantsBundle();
    if (info->WantsBytes()) info->bytes = bytes;
    if (!bytes || !wantsBundle) {
        info->error.reset();
        info->bundle = nullptr;
        info->Finish();
        co_return;
    }
    auto slot = std::make_shared<vessa::Ref<AssetBundle>>();
    co_await LoadBundleMemory_Internal(std::move(*bytes), info, slot);
    FinishEngineLoad(*info, slot->Get(), kStreamError);
}

// C, asynchronous: the whole file through the engine's web request.
Routine EncryptLoadManager::LoadStreamTexture_Internal(EncryptLoadInfoPtr info) {
    info->progress = 0;
    auto request = vessa::WebRequest::Get(info->loadDirectPath.value_or(""));
    co_await request->SendWebRequest();
    const bool ok = request->result() == vessa::WebRequest::Result::Success;
    std::string error = ok ? std::string() : request->error();
    Bytes body = ok ? request->data() : Bytes();
    request->Dispose();

    vessa::Texture2D* texture = ok ? MakeStreamTexture(std::move(body), &error) : nullptr;
    if (!info->bValid) {
        // Nobody will take it: a texture made for a cancelled request would only leak.
        if (texture) vessa::Object::Destroy(texture);
        info->progress = 1;  // as the bundle stages: finished, yet never done
        co_return;
    }
    info->texture = texture;
    if (texture)
        info->error.reset();
    else
        info->error = error;
    info->Finish();
}

}  // namespace Resource
