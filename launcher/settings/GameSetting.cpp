#include "launcher/settings/GameSetting.h"

namespace Game::Plugin {

namespace {
std::optional<std::string>& StoredText() {
    static std::optional<std::string> text;
    return text;
}
}  // namespace

const std::optional<std::string>& GameSetting::GetGameSettingText() {
    return StoredText();
}

void GameSetting::SetGameSettingText(std::optional<std::string> text) {
    StoredText() = std::move(text);
}

std::optional<nlohmann::ordered_json> GameSetting::ParseGameSettingText(std::string_view text,
                                                                        std::string* error) {
    // The parser's own messages quote the token it stopped at, which may be part of a key text, so
    // only the position leaves this function.
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = "game setting text is not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception&) {
        if (error) *error = "game setting text is not valid JSON";
    }
    return std::nullopt;
}

void GameSetting::ResetForTests() {
    isShenheBuild = false;
    gameSettingPath = "PlatformAll/gamesetting.json";
    real_gameSettingPath = "PlatformAll/gamesetting.json";
    isGameSettingEncrypt = false;
    isCodeMass = false;
    codeMassFileName.reset();
    isUseZip = false;
    zipPass.reset();
    zipFileCount = 0;
    zipFileNames.reset();
    settingZipName.reset();
    zipStreamFolderName.reset();
    bContainIOSCSGame = false;
    zoneTag = "cn";
    StoredText().reset();
}

}  // namespace Game::Plugin
