// Game::Plugin::GameSetting: the static build settings of this package (review build, zip build,
// game-setting file path, zone tag) and the text of the game-setting file once start-up read it.
// Every member is static; scripts read them all (and may change zoneTag) but never the stored text's
// field itself, only through GetGameSettingText(). The values are plain statics rather than
// constants so that tests can exercise the review-build and zip-build branches. The game-setting text
// holds the resource cipher keys: it is never written to a log, and ParseGameSettingText reports only
// a byte position when the text is not JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Plugin {

class GameSetting {
public:
    static inline bool isShenheBuild = false;
    static inline std::string gameSettingPath = "PlatformAll/gamesetting.json";
    static inline std::string real_gameSettingPath = "PlatformAll/gamesetting.json";
    static inline bool isGameSettingEncrypt = false;
    static inline bool isCodeMass = false;
    static inline std::optional<std::string> codeMassFileName;
    static inline bool isUseZip = false;
    // Never logged: the archive password of zip builds.
    static inline std::optional<std::string> zipPass;
    static inline int32_t zipFileCount = 0;
    static inline std::optional<std::vector<std::string>> zipFileNames;
    static inline std::optional<std::string> settingZipName;
    static inline std::optional<std::string> zipStreamFolderName;
    static inline bool bContainIOSCSGame = false;
    static inline std::string zoneTag = "cn";

    // None until start-up stored the file's text.
    static const std::optional<std::string>& GetGameSettingText();
    static void SetGameSettingText(std::optional<std::string> text);
    static const std::string& GetZonePackageTag() { return zoneTag; }

    // Parses the game-setting text as JSON with member order kept. On failure gives none and sets
    // *error to a message naming only the byte position, never any of the text.
    static std::optional<nlohmann::ordered_json> ParseGameSettingText(std::string_view text,
                                                                      std::string* error = nullptr);

    // Back to this build's values (tests).
    static void ResetForTests();
};

}  // namespace Game::Plugin
