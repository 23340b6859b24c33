// Game::Plugin::PluginTools: the launcher's small utilities: lower-case hexadecimal MD5 texts of
// texts, bytes and files, and TryGetJson, the tolerant lookup of a member's text in a JSON object
// that gives a default and writes an error line to the engine log for a missing key. Every JSON
// value is read as a text: a string as itself, an integer as its decimal digits, a boolean as
// "True" or "False" (so flags, compared with "true", must be written as JSON strings). All static.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Game::Plugin {

class PluginTools {
public:
    // 32 lower-case hex digits, also for empty input.
    static std::string GetMD5(std::string_view text);
    static std::string GetBytesMD5(Game::Crypto::ByteView bytes);
    // None (with an error line) when the file cannot be read.
    static std::optional<std::string> getFileMd5(const std::string& path);

    // The text of object[key], else `def` with an error line. A null pointer or a JSON null object
    // counts as no object.
    static std::string TryGetJson(const nlohmann::ordered_json* object, std::string_view key,
                                  std::string_view def);
    static std::string TryGetJson(const nlohmann::ordered_json& object, std::string_view key,
                                  std::string_view def) {
        return TryGetJson(&object, key, def);
    }

    // The text a JSON value reads as; none for a JSON null (and nothing else).
    static std::optional<std::string> JsonText(const nlohmann::ordered_json& value);
};

}  // namespace Game::Plugin
