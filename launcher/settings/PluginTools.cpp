#include "launcher/settings/PluginTools.h"

#include "engine/log/Debug.h"
#include "launcher/crypto/Md5.h"

namespace Game::Plugin {

std::string PluginTools::GetMD5(std::string_view text) {
    return Game::Crypto::Md5::HexOf(text);
}

std::string PluginTools::GetBytesMD5(Game::Crypto::ByteView bytes) {
    return Game::Crypto::Md5::HexOf(bytes);
}

std::optional<std::string> PluginTools::getFileMd5(const std::string& path) {
    std::string error;
    auto hex = Game::Crypto::Md5::HexOfFile(path, &error);
    if (!hex) vessa::Debug::LogError("PluginTools.getFileMd5 failed: " + path + " " + error);
    return hex;
}

std::optional<std::string> PluginTools::JsonText(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return std::nullopt;
        case nlohmann::json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        default:
            // Floats, objects and arrays read as their compact JSON text.
            return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::string PluginTools::TryGetJson(const nlohmann::ordered_json* object, std::string_view key,
                                    std::string_view def) {
    if (!object || object->is_null()) {
        vessa::Debug::LogError("===PluginTools.TryGetJson jData is null===");
        return std::string(def);
    }
    if (object->is_object()) {
        auto it = object->find(key);
        if (it != object->end()) {
            if (auto text = JsonText(*it)) return *text;
            vessa::Debug::LogError("===PluginTools.TryGetJson [\"" + std::string(key) +
                                   "\"] Failed, return def:\"" + std::string(def) + "\"===");
            return std::string(def);
        }
    }
    vessa::Debug::LogError("===PluginTools.TryGetJson not exist key:\"" + std::string(key) +
                           "\", return def:\"" + std::string(def) + "\"===");
    return std::string(def);
}

}  // namespace Game::Plugin
