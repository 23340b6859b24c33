// RecordUtil: MP3 recording and playback for the device-tools facade, static calls on the utility
// class com.kesbrio.recordutil.RecordUtil. Nothing is caught: a failed call reaches the caller (a
// script error for the scripts). Not visible to the scripts. Thread-safe.
#pragma once

#include <optional>
#include <string>

namespace Game::Vek {

class RecordUtil {
public:
    using Text = std::optional<std::string>;

    static constexpr const char* kRecordUtilClass = "com.kesbrio.recordutil.RecordUtil";

    // Logs the path as an information line, then starts recording to it.
    static void StartRecord(const Text& filePath);
    static void StopRecord();
    static void CancelRecord();
    static void StartPlay(const Text& filePath);
    static void StopPlay();
    static void SetParams(const Text& jsonData);
    static Text GetParams();
    // The file's length in bytes; no utility call. A missing file raises ScriptError.
    static float GetFileSize(const std::string& filePath);
};

}  // namespace Game::Vek
