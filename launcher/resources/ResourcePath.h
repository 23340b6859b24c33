// Resource::ResourcePath: where the client keeps its files and how a resource path ("lua/luacore",
// no extension) becomes a file name. It holds the platform flags, the local root and data directory
// (downloads and the download record live there), the packaged root inside the application package
// and its three packaged folders (bundles, setting files, other files), the two name-hashing keys,
// the name map and the merge folder names, and it turns resource paths into local copies, packaged
// copies and packaged setting files by four naming rules: name map, MD5 of the full-path key and the
// path, MD5 of the file-name key and the file part, or the path itself.
//
// Start-up calls Init (roots), reads the game-setting file (keys, name map, merge folders, cipher
// mode) and then InitEncrypt (packaged folders). Everything is static and set on the main thread;
// the first-run unpacking worker only reads streamingRootPath, which is set before it starts. The
// platform flags are statics with this build's values (Android) so tests can take the other branches.
// Every path uses "/" separators. The hashing keys are secrets: no line here logs them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Resource {

class ResourcePath {
public:
    using NameMap = std::unordered_map<std::string, std::string>;

    // ---- platform flags (this build: Android) ----
    static inline bool isAndroid = true;
    static inline bool isIOS = false;
    static inline bool isWin = false;
    static inline bool isEditor = false;
    static inline bool isWinPublish = false;
    static inline bool isWinGSPublish = false;
    static inline bool windowsDownloadDev = false;

    // ---- roots and folders (each ends with "/") ----
    static inline std::string streamingRootPath;  // packaged root
    static inline std::string streamingPath;      // packaged bundle folder
    static inline std::string localPath;          // data directory
    static inline std::string localRootPath;      // local root
    static inline std::string serverPath;         // scripts' own
    static inline std::string gameConfigPath;     // packaged setting folder
    static inline std::string extendFolderPath;   // packaged other folder

    // ---- naming state ----
    static inline bool useAesNameHash = false;
    static inline bool useAesMergeFolder = false;
    static inline std::string mergeBundleFolderName;
    static inline std::string mergeSettingFolderName;
    static inline std::string mergeOtherFolderName;
    static inline bool bIsHashFileName = false;
    static inline int32_t LoadVersion = 1;
    static inline std::string hashFileKey;      // game-setting "fileHash"
    static inline std::string hashFullFileKey;  // game-setting "fullFileHash"
    static inline std::string assetBundleSuffix = ".assetbundle";
    static inline bool hasHashFileKey = false;
    static inline bool hasHashFullFileKey = false;

    // ---- derived flags ----
    // The resource cipher is in XOR mode, or in AES mode with encrypted bytes.
    static bool isEncrypt();
    // XOR mode off, AES mode and encrypted bytes on.
    static bool isAesEncrypt();
    static bool isHashFileName() { return useAesNameHash || hasHashFileKey || hasHashFullFileKey; }

    // Resets the naming state and sets the local root, the data directory (created when missing) and
    // the packaged root. A data directory that cannot be created throws std::filesystem::filesystem_error
    // to the start-up step, which treats it as an unrecoverable start.
    static void Init();
    // Sets the packaged folders from the keys and the cipher's AES switches; run after Init and the
    // game-setting read.
    static void InitEncrypt();

    // Suffixes: none means assetBundleSuffix wherever a default is documented below.
    // Packaged bundle folder + packaged name.
    static std::string GetStreamPath(std::string_view path,
                                     const std::optional<std::string>& suffix = std::nullopt);
    // The hashed name of a file in a packaged folder; a missing suffix adds nothing.
    static std::string GetHashFileName(std::string_view name, const std::optional<std::string>& suffix);
    // The packaged name relative to the packaged bundle folder (name-map entries get the suffix too).
    static std::string GetHashBundlePath(std::string_view path,
                                         const std::optional<std::string>& suffix = std::nullopt);
    // A packaged setting file ("PlatformAll/updateloading", ".jpg") relative to the packaged root.
    static std::string GetStreamSettingPath(std::string_view name, const std::optional<std::string>& ext);
    // Data directory + path + suffix.
    static std::string GetDecompressPath(std::string_view path,
                                         const std::optional<std::string>& suffix = std::nullopt);
    static bool IsDecompressFileExists(std::string_view path,
                                       const std::optional<std::string>& suffix = std::nullopt);
    // The local copy when this platform keeps downloads and it exists, else the packaged copy.
    static std::string GetAssetsPath(std::string_view path,
                                     const std::optional<std::string>& suffix = std::nullopt);
    // The name map's entry for the name, else the name; the suffix takes no part.
    static std::string GetAesHashName(std::string_view name,
                                      const std::optional<std::string>& suffix = std::nullopt);
    // 32 lower-case hex digits of the text's UTF-8 bytes.
    static std::string GetMD5(std::string_view text);

    // A missing or empty dictionary leaves no name map.
    static void SetResNameHashMap(std::optional<NameMap> dict);
    static void SetResNameHashMap(std::shared_ptr<const NameMap> dict);
    // Each argument that is present and not the text "null" replaces its merge folder name.
    static void SetMergeFolderName(const std::optional<std::string>& bundle,
                                   const std::optional<std::string>& setting,
                                   const std::optional<std::string>& other);

    // This build's values and empty paths (tests).
    static void ResetForTests();

private:
    static inline std::shared_ptr<const NameMap> _resNameHashMap;
};

}  // namespace Resource
