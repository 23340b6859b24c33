// Resource::PluginsErrorHandle: the two recoveries. Clear-core deletes the downloaded code, scripts
// and update files (with their download records), the manifest, version and asset-list files, their
// decoded copies and the preference keys of the update flow, so that the next run falls back to the
// packaged files. Clear-all deletes every preference (zip builds keep their four unpacking keys), the
// download record, the decoded-copy directory and the data directory. Each runs now (Do...) or is
// marked by a restart flag for the next start (Mark...), where the launcher performs it before
// anything reads the data. Every recovery leaves a note in the load-error log; a failed deletion is
// an engine error line and never stops the sequence. Static, main thread. Without a known data
// directory nothing on disk is touched (the paths would otherwise be relative to the working folder),
// and neither when the data directory (which scripts can set) is not inside the device's data folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Resource {

class PluginsErrorHandle {
public:
    static void MarkClearCoreFiles(std::string_view msg);
    static void MarkClearAllFilesOnRestart(std::string_view msg);
    static void DoClearCoreFiles(std::string_view msg);
    static void DoClearAllDataFiles(std::string_view msg);

    // Whether `path` lies inside the device's data folder (the persistent data path), not the folder
    // itself; symbolic links and ".." are resolved first. The recoveries and the error view's reset
    // delete under a data directory only when this holds.
    static bool IsInsideDataFolder(const std::string& path);
    // The data directory the recoveries delete under (links and ".." resolved, "/" separators,
    // ending with "/"), or empty (with one error line naming `who`) when it is unknown or not inside
    // the device's data folder.
    static std::string DeletableDataDirectory(std::string_view who);

    // ---- wiring ----
    // The asset loader's decoded-copy housekeeping; unset hooks do nothing.
    struct DecodedCopies {
        std::function<void(const std::string& relativeDir, bool deleteAll)> deleteDir;
        std::function<void(const std::string& bundlePath, const std::string& suffix)> deletePath;
        std::function<void()> deleteAllDir;
    };
    static void SetDecodedCopies(DecodedCopies hooks);
};

}  // namespace Resource
