// Resource::EncryptLoadManager: the encrypted asset loader, a component on the launcher's object. It
// finds the right copy of a resource and hands the request (EncryptLoadInfo) a bundle, decoded
// bytes, a texture or a setting file, whatever the resource cipher did to the packaged files.
//
// A resource has up to three copies: the local copy in the data directory (downloaded, never
// enciphered), the packaged copy in the application package (enciphered while the cipher is on)
// and the decoded copy under <local root>DecodeStreamAsset/ (a deciphered packaged file kept for
// reuse). The loader prefers the local copy, else works from the packaged copy: with the cipher off
// it loads it as it is; with the cipher on it reuses a decoded copy (asynchronous loads only),
// writes one when the runtime decode-save switch is on and the packaged copy is a plain file, and
// otherwise deciphers in memory. A decoded copy that does not load is deleted and rebuilt, at most
// three times. Decoding into a decoded copy is checked: a failed decode leaves no copy behind and
// the load goes on in memory.
//
// Asynchronous loads are step routines on this component, one per start, polled once per frame
// with the engine's progress passed through; decoding itself runs to completion within one frame.
// Every path of a request that finishes without an engine load sets isDone; a stage that finishes
// an engine load for a cancelled request unloads the bundle and leaves the request not done.
//
// Paths that reach the decoded-copy folder from outside (script paths of the housekeeping, request
// paths) are confined to it: anything that would leave it is refused with an error line. Main
// thread only. Instance is set when the component is created and cleared when it is destroyed.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "launcher/loader/EncryptLoadInfo.h"

namespace Resource {

class EncryptLoadManager : public vessa::Behaviour {
    VESSA_OBJECT(EncryptLoadManager, vessa::Behaviour)
public:
    using Bytes = EncryptLoadInfo::Bytes;
    using OptText = EncryptLoadInfo::OptText;

    static constexpr const char* DecodeStreamAssetFolderName = "DecodeStreamAsset/";

    EncryptLoadManager() = default;

    static EncryptLoadManager* Instance() { return m_instance.Get(); }

    bool isEncrypt = false;
    bool bRunTimeDecodeSave = false;

    // isEncrypt = the cipher's isUseEncrypt; when on, makes sure the decoded-copy folder exists.
    void CheckIsEncrypt();
    void SetRuntimeDecodeSaveFile(bool bSave) { bRunTimeDecodeSave = bSave; }

    // ---- bundles (asynchronous: step routines on this component) ----
    void StartLoadAssetBundle(const EncryptLoadInfoPtr& info);
    void StartLoadLocalAssetBundle(const EncryptLoadInfoPtr& info);
    void StartLoadStreamAssetBundle(const EncryptLoadInfoPtr& info);
    // Synchronous forms: the request is done on return (unless it was cancelled meanwhile).
    void StartLoadAssetBundle_Sync(const EncryptLoadInfoPtr& info);
    void StartLoadLocalAssetBundle_Sync(const EncryptLoadInfoPtr& info);
    void StartLoadStreamAssetBundle_Sync(const EncryptLoadInfoPtr& info);

    // ---- textures (loadDirectPath) ----
    void StartLoadStreamTexture(const EncryptLoadInfoPtr& info);
    void StartLoadStreamTexture_Sync(const EncryptLoadInfoPtr& info);

    // ---- setting files (NewLoadStreamSettingAssets requests) ----
    // The file's bytes, deciphered when the cipher is on; none for a missing file. Malformed Base64
    // throws std::invalid_argument to the caller (a script error for scripts).
    std::optional<Bytes> LoadGameSettingResBytes(const EncryptLoadInfo& info);
    // Writes the (deciphered) file whole to savePth, through a temporary file; nothing for a missing
    // file or one that deciphers to nothing.
    void CopyGameSettingResToPath(const EncryptLoadInfo& info, const std::string& savePth);
    // ".mp4" files are deciphered like bundles; any other setting file is Base64 text.
    std::optional<Bytes> DecodeGameSettingBytes(const EncryptLoadInfo& info, Bytes bytes);

    // Decodes the request's packaged copy into its decoded copy now, when the packaged copy is a
    // plain file; false when nothing was written.
    bool StartDecodeStreamEncryptAsset(const EncryptLoadInfo& info);

    // ---- decoded-copy housekeeping (static) ----
    static bool IsDecodeStreamAssetsExist(const EncryptLoadInfo& info);
    static void CheckDecodeStreamAssetDirExist();
    static void DeleteAllDecodeAssetsRecord();
    static void DeleteDecodeStreamAssetAllDir();
    static void DeleteDecodeStreamAssetPath(const OptText& bundlePath, const OptText& suffix);
    static void DeleteDecodeStreamAssetDir(const std::string& relativeDir, bool deleteAll);
    // local root + "DecodeStreamAsset/" + path + suffix (no default suffix). Not for scripts.
    static std::string GetDecodeStreamAssetPath(const OptText& bundlePath, const OptText& suffix);
    // The decoded-copy folder (local root + "DecodeStreamAsset/").
    static std::string DecodeStreamAssetRoot();
    // `path` lexically normalised when it stays inside the decoded-copy folder (the folder itself
    // counts when allowRoot), else none.
    static std::optional<std::string> ConfineToDecodeRoot(const std::string& path, bool allowRoot);

    // Points the recoveries' decoded-copy deletions (PluginsErrorHandle) at this class. The
    // component does it when created; start-up code may call it earlier.
    static void WireRecoveries();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Error texts; {0} is the request's bundlePath, {1} its suffix.
    static constexpr const char* kLocalError = "Encrypt Load Not Found Local bundlePath:{0} suffix:{1}";
    static constexpr const char* kStreamError = "Encrypt Load Not Found Stream bundlePath:{0} suffix:{1}";
    static constexpr const char* kDecodeError =
        "Encrypt Load Not Found Decode Stream bundlePath:{0} suffix:{1}";
    static constexpr const char* kSyncLocalError =
        "Encrypt Sync Load Not Found Local bundlePath:{0} suffix:{1}";
    static constexpr const char* kSyncStreamError =
        "Encrypt Sync Load Not Found Stream bundlePath:{0} suffix:{1}";
    static constexpr const char* kSyncDecodeError =
        "Encrypt Sync Load Not Found Decode Stream bundlePath:{0} suffix:{1}";
    // The last attempt count that still deletes and rebuilds a decoded copy that failed.
    static constexpr int kMaxRetry = 2;

    using BundleSlot = std::shared_ptr<vessa::Ref<vessa::AssetBundle>>;

    // Asynchronous stages: A, local copy, packaged copy, cipher dispatch, decoded copy (with its
    // attempt count), packaged decode (with its attempt count), texture.
    vessa::Routine LoadAssetBundle_Internal(EncryptLoadInfoPtr info);
    vessa::Routine LoadLocalBundle_Internal(EncryptLoadInfoPtr info);
    vessa::Routine LoadStreamBundle_Internal(EncryptLoadInfoPtr info);
    vessa::Routine LoadStreamEncryptBundle_Internal(EncryptLoadInfoPtr info);
    vessa::Routine Do_LoadDecodeStreamBundle_Internal(EncryptLoadInfoPtr info, int tryCount);
    vessa::Routine Do_LoadStreamEncryptBundle_Internal(EncryptLoadInfoPtr info, int tryCount);
    vessa::Routine LoadStreamTexture_Internal(EncryptLoadInfoPtr info);
    // The engine's asynchronous bundle load from a plain file or a packaged path, or from bytes,
    // passing its progress to the request every frame; the bundle (or none) lands in `out`.
    vessa::Routine LoadBundleFile_Internal(std::string path, EncryptLoadInfoPtr info, BundleSlot out);
    vessa::Routine LoadBundleMemory_Internal(Bytes bytes, EncryptLoadInfoPtr info, BundleSlot out);

    // Synchronous stages.
    void LoadLocalBundle_Sync_Internal(EncryptLoadInfo& info);
    void LoadStreamBundle_Sync_Internal(EncryptLoadInfo& info);
    void LoadStreamEncryptBundle_Sync_Internal(EncryptLoadInfo& info, int tryCount);
    void Do_LoadDecodeStreamBundle_Sync_Internal(EncryptLoadInfo& info, int tryCount);
    void LoadStreamTexture_Sync_Internal(EncryptLoadInfo& info);

    // Decodes `packaged` into `decoded` (the folder is created when missing); false, with no
    // copy left, when that failed.
    bool Do_DecodeStreamEncryptAsset_Internal(const EncryptLoadInfo& info, const std::string& packaged,
                                              const std::string& decoded);
    // Deletes a decoded copy that failed to load; a failure is an error line.
    static void DeleteFailedDecodedCopy(const EncryptLoadInfo& info, const std::string& decoded);
    // A texture from the image bytes (Base64 text first when the game-setting file is); none with
    // `error` set when the Base64 text is malformed.
    static vessa::Texture2D* MakeStreamTexture(Bytes body, std::string* error);
    // Whether the request may be started: it exists, with a shared owner for asynchronous loads.
    static bool Startable(const EncryptLoadInfoPtr& info, const char* operation);

    static inline vessa::Ref<EncryptLoadManager> m_instance;
};

}  // namespace Resource
