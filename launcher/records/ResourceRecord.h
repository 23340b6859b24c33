// Resource::ResourceRecord: the download record and the load-error log.
//
// The download record is a text-to-text map kept in memory (insertion order kept) and saved whole
// as one JSON object of strings, "DownloadFileRecord.txt" in the data directory. Saving writes a
// temporary file beside it, flushes it and renames it into place, so a crash in the middle leaves
// the previous record readable. A record file that is empty, not JSON or a JSON null is deleted and
// replaced by an empty map, each case noted. Changes are not saved by themselves.
//
// The load-error log, "DownloadRecordFile_LoadErrorMsg.txt" in the local root (outside the data
// directory, so no reset removes it), grows by one block per SaveUploadMsgToDisk: a time-stamp line,
// the message and a split line, each block preceded by one line feed. Blocks are appended, never
// rewritten. The engine-exception capture calls SaveUploadMsgToDisk for every engine error, and a
// failed write is itself an error line, so a call made while another is in progress on the same
// thread is dropped instead of recursing.
//
// Static, main thread. The data directory comes from a source set by the start-up (the resource
// paths' data directory); without one it is the persistent data path + "/GameData/".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Resource {

class ResourceRecord {
public:
    static inline std::string recordFileName = "DownloadFileRecord.txt";
    static inline std::string recordFileDir;
    static inline std::string recordFilePath;
    static inline bool bEnableDownloadFileRecord = true;

    static void Init();
    static void ReloadDiskRecord();
    static bool SaveRecordToDisk();
    static void EnableDownloadFileRecord(bool bEnable) { bEnableDownloadFileRecord = bEnable; }
    // Nothing while disabled; an empty or absent message removes the key.
    static void SetDownloadFileRecord(std::string_view fileName, std::optional<std::string_view> recordMsg);
    static std::optional<std::string> GetDownloadFileRecord(std::string_view fileName,
                                                            std::optional<std::string> def = std::nullopt);
    static bool HasDownloadFileRecord(std::string_view fileName);
    static void RemoveDownloadFileRecord(std::string_view fileName);
    // Like SetDownloadFileRecord but never disabled.
    static void SetRecord(std::string_view key, std::optional<std::string_view> value);
    static std::optional<std::string> GetRecord(std::string_view key,
                                                std::optional<std::string> def = std::nullopt);
    static void RemoveRecord(std::string_view key);
    static void RemoveAllRecord();
    static std::vector<std::string> GetAllKeys();
    // The JSON text of the map, as SaveRecordToDisk writes it.
    static std::string GetAllRecordText();
    static bool DeleteRecordFile();
    static void SaveUploadMsgToDisk(std::string_view writeErrorMsg);

    // ---- wiring ----
    // Where the data directory comes from (a path ending with "/").
    static void SetDataDirectorySource(std::function<std::string()> source);
    // The data directory now: the source's, or the persistent data path + "/GameData/"; empty when
    // no path is known.
    static std::string DataDirectory();
    // The persistent data path with "/" separators and a final "/"; empty when unknown.
    static std::string LocalRoot();
    static std::string LoadErrorLogPath();

    // Test seams: runs between writing the temporary record and renaming it; returning false stops
    // there, as a crash would (the temporary file stays, the save gives false).
    static void SetSaveFaultForTests(std::function<bool()> fault);
    static void ResetForTests();
};

}  // namespace Resource
