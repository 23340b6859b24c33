// Resource::UpdateBaseLanguage: the key-to-text table of the base update UI. The launcher fills it
// from the game-setting file's "PluginLanguageString" object before the views are built; the views
// and the launcher's exception tips read their labels from it, and scripts may change it. No text
// is built into the client: a missing key reads as the empty text. Static, main thread.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace Resource {

class UpdateBaseLanguage {
public:
    // Sets or replaces the text of `key` (a missing value stores the empty text); a missing key is
    // ignored.
    static void SetLanguageString(const std::optional<std::string>& key,
                                  const std::optional<std::string>& value);
    // The text of `key`, or the empty text when absent.
    static std::string GetLanuageString(const std::optional<std::string>& key);
    static void RemoveLanguageString(const std::optional<std::string>& key);
    static void ClearLanuageString();

    // The table itself (ordered by key).
    static std::map<std::string, std::string, std::less<>>& languageDic();
};

}  // namespace Resource
