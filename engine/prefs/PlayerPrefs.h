// Persistent preferences: integers, floats and texts by key, kept in one JSON file in the device's
// data folder. Saving writes a temporary file, flushes it and renames it over the store, so a crash
// in the middle of a save leaves the previous store readable. Before Open the store is in memory
// only. A read with the wrong type gives the default, as the engine does. Infinite and NaN floats are
// kept (as the texts "Infinity", "-Infinity", "NaN"); a key or text with invalid UTF-8 is stored with
// those bytes as U+FFFD, since the file is JSON. Thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vessa {

class PlayerPrefs {
public:
    // Loads the store at `path` (a missing file is an empty store; an unreadable one is logged and
    // treated as empty). Saves and closes a store that was open before.
    static bool Open(const std::string& path);
    // Saves (when changed) and forgets the store.
    static void Close();
    static std::string path();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store now; false (with an error line) when it could not be written.
    static bool Save();

    // Test seam: runs between writing the temporary file and renaming it.
    static void SetSaveFaultForTests(std::function<void()> fn);
};

}  // namespace vessa
