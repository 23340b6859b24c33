// The loader's synchronous stages and the texture steps both texture forms share. A synchronous
// stage ends with the request done on return, except where a cancelled request meets a bundle.
#include <exception>

#include "launcher/loader/EncryptLoadFiles.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/settings/GameSetting.h"

namespace Resource {

using vessa::AssetBundle;

namespace {

void FinishSync(EncryptLoadInfo& info, AssetBundle* bundle, std::string_view errorText) {
    info.bundle = bundle;
    if (bundle)
        info.error.reset();
    else
        info.error = info.FormatText(errorText);
    info.Finish();
}

}  // namespace

vessa::Texture2D* EncryptLoadManager::MakeStreamTexture(Bytes body, std::string* error) {
    if (Game::Plugin::GameSetting::isGameSettingEncrypt) {
        try {
            body = AESEncryptScript::ConvertFromBase64(Game::Crypto::ByteView(body));
        } catch (const std::exception& e) {
            *error = std::string("StreamTexture Base64 Error:") + e.what();
            return nullptr;
        }
    }
    auto* texture = vessa::Object::New<vessa::Texture2D>(2, 2, vessa::TextureFormat::ASTC_RGBA_4x4, false);
    // Bytes that are no image leave the 2 x 2 texture as it was; it is handed over all the same.
    texture->LoadImage(body, true);
    return texture;
}

// B1: the local copy.
void EncryptLoadManager::LoadLocalBundle_Sync_Internal(EncryptLoadInfo& info) {
    const std::string local = EncryptLoadFiles::LocalPath(info);
    AssetBundle* bundle = EncryptLoadFiles::IsPlainFile(local) ? AssetBundle::LoadFromFile(local) : nullptr;
    info.bytes.reset();
    FinishSync(info, bundle, kSyncLocalError);
}

// B2: the packaged copy as it is, or through the cipher.
void EncryptLoadManager::LoadStreamBundle_Sync_Internal(EncryptLoadInfo& info) {
    if (isEncrypt) return LoadStreamEncryptBundle_Sync_Internal(info, 0);
    AssetBundle* bundle = EncryptLoadFiles::LoadBundleSync(EncryptLoadFiles::PackagedPath(info));
    info.bytes.reset();
    FinishSync(info, bundle, kSyncStreamError);
}

// B3: decode the packaged copy, into the decoded copy when the switch allows, else in memory. An
// existing decoded copy is never used without decoding it again first.
void EncryptLoadManager::LoadStreamEncryptBundle_Sync_Internal(EncryptLoadInfo& info, int tryCount) {
    const std::string packaged = EncryptLoadFiles::PackagedPath(info);
    if (bRunTimeDecodeSave && EncryptLoadFiles::IsPlainFile(packaged)) {
        auto decoded = EncryptLoadFiles::DecodedPath(info);
        if (decoded && Do_DecodeStreamEncryptAsset_Internal(info, packaged, *decoded))
            return Do_LoadDecodeStreamBundle_Sync_Internal(info, tryCount);
        // The decode failed and left nothing behind: go on in memory.
    }
    auto bytes = EncryptLoadFiles::DecodeInMemory(packaged, info.bundlePath, info.suffix);
    const bool wantsBundle = info.WantsBundle();
    if (info.WantsBytes())
        info.bytes = bytes;
    else
        info.bytes.reset();
    if (!bytes || !wantsBundle) {
        info.error.reset();
        info.bundle = nullptr;
        info.Finish();
        return;
    }
    FinishSync(info, AssetBundle::LoadFromMemory(std::move(*bytes)), kSyncStreamError);
}

// B4: the decoded copy just written. One that does not load (or read) is deleted and decoded again
// while the attempt count allows.
void EncryptLoadManager::Do_LoadDecodeStreamBundle_Sync_Internal(EncryptLoadInfo& info, int tryCount) {
    const bool wantsBundle = info.WantsBundle();
    const bool wantsBytes = info.WantsBytes();
    const std::string decoded = EncryptLoadFiles::DecodedPath(info).value_or("");
    AssetBundle* bundle = wantsBundle && !decoded.empty() ? AssetBundle::LoadFromFile(decoded) : nullptr;
    bool failed = wantsBundle && !bundle;
    std::optional<Bytes> bytes;
    if (!failed && wantsBytes) {
        bytes = EncryptLoadFiles::ReadWhole(decoded);
        failed = !bytes;
    }
    if (failed && tryCount <= kMaxRetry && info.bValid) {
        if (bundle) bundle->Unload(true);
        DeleteFailedDecodedCopy(info, decoded);
        return LoadStreamEncryptBundle_Sync_Internal(info, tryCount + 1);
    }
    info.progress = 1;
    if (!info.bValid) {
        if (bundle) bundle->Unload(true);
        return;
    }
    if (wantsBytes) info.bytes = std::move(bytes);
    info.bundle = bundle;
    if (failed)
        info.error = info.FormatText(kSyncDecodeError);
    else
        info.error.reset();
    info.Finish();
}

// C, synchronous: the whole file through the platform tools.
void EncryptLoadManager::LoadStreamTexture_Sync_Internal(EncryptLoadInfo& info) {
    auto body = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(info.loadDirectPath.value_or(""));
    if (!body) {
        info.texture = nullptr;
        info.error = "Not Find StreamTexture";
        info.Finish();
        return;
    }
    std::string error;
    vessa::Texture2D* texture = MakeStreamTexture(std::move(*body), &error);
    info.texture = texture;
    if (texture)
        info.error.reset();
    else
        info.error = error;
    info.Finish();
}

}  // namespace Resource
