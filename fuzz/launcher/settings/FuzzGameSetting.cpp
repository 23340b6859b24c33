// fuzz_game_setting: any text as the game-setting file.
//  - Not JSON: the parse error names a byte position and nothing of the text.
//  - JSON: for every member of every object (to a bounded depth), TryGetJson gives the member's text
//    (a string as itself, an integer as its digits, a boolean as "True"/"False", other values as their
//    compact JSON) or, for a JSON null, the default; a key that is absent, an object that is not an
//    object, a JSON null or no object at all give the default. Exactly one error line is logged for
//    each read that gave the default, none for the others.
//  - The AES section reader over the parsed text either succeeds, with the method it read equal to
//    TryGetJson's, or throws the documented std::runtime_error.
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "engine/log/Logger.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginTools.h"
#include "fuzz/FuzzCheck.h"

using Game::Plugin::GameSetting;
using Game::Plugin::PluginTools;
using Json = nlohmann::ordered_json;

namespace {

int errorLines = 0;

// What a member reads as, written independently of the code under test.
std::string Expected(const Json& v, const std::string& def) {
    switch (v.type()) {
        case Json::value_t::null: return def;
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::boolean: return v.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer: return std::to_string(v.get<int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
        default: return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// One read: its text, and whether it logged exactly as it should.
void Read(const Json* object, const std::string& key, const std::string& def, const std::string& want,
          bool defaulted) {
    int before = errorLines;
    FUZZ_CHECK(PluginTools::TryGetJson(object, key, def) == want);
    FUZZ_CHECK(errorLines - before == (defaulted ? 1 : 0));
}

void Walk(const Json& value, int depth, const std::string& probe, int* budget) {
    if (depth > 4 || *budget <= 0) return;
    const std::string def = "def:" + probe;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end() && --*budget > 0; ++it) {
            Read(&value, it.key(), def, Expected(it.value(), def), it.value().is_null());
            Walk(it.value(), depth + 1, probe, budget);
        }
        if (!value.contains(probe)) Read(&value, probe, def, def, true);
    } else {
        Read(&value, probe, def, def, true);  // not an object (a JSON null included)
        if (value.is_array())
            for (const Json& item : value) {
                if (--*budget <= 0) break;
                Walk(item, depth + 1, probe, budget);
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        vessa::Logger::SetStderrEnabled(false);
        vessa::Logger::AddThreadedCallback([](const std::string&, const std::string&, vessa::LogType type) {
            if (type == vessa::LogType::Error) ++errorLines;
        });
        return true;
    }();
    (void)setUp;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto root = GameSetting::ParseGameSettingText(text, &error);
    if (!root) {
        static const std::regex shape("game setting text is not valid JSON( \\(byte [0-9]+\\))?");
        FUZZ_CHECK(std::regex_match(error, shape));
        return 0;
    }
    // A probe key taken from the text's first bytes, so it is sometimes present.
    std::string probe(text.substr(text.find('"') == std::string_view::npos ? 0 : text.find('"') + 1, 6));
    Read(nullptr, probe, "none", "none", true);
    int budget = 256;
    Walk(*root, 0, probe, &budget);

    auto& cipher = Resource::EorEncrypt::Instance();
    cipher.ResetForTests();
    try {
        cipher.SetAesFileHash(*root);
        auto config = root->find("AES_Hash_Config");
        const Json* section = config == root->end() ? nullptr : &*config;
        FUZZ_CHECK(cipher.aesHashMethod() == PluginTools::TryGetJson(section, "encryptMethod", "null"));
    } catch (const std::runtime_error&) {
        // a missing section or a name map that is not an object: documented
    }
    cipher.ResetForTests();
    Resource::ResourcePath::ResetForTests();
    return 0;
}
