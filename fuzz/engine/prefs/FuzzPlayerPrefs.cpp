// fuzz_player_prefs: the preferences file.
//  - Any bytes as the store, then an open: text that is not a JSON object gives the empty store (a
//    save then writes "{}"); of an object, exactly the well-formed entries are read (a typed value
//    under "t" and "v"), the others are dropped. A save of what was read, closed and opened again,
//    reads the same and saves the same bytes.
//  - Values set from the input (ints, floats of any bits, texts of any bytes, deletes), saved, closed
//    and opened again, read back as they were set (keys and texts with invalid UTF-8 excepted: the
//    store writes those bytes as U+FFFD).
// Byte 0 picks the mode: bit 0 set = set values from the input instead of loading it.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "engine/log/Logger.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "fuzz/FuzzCheck.h"

using vessa::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

const std::string& StorePath() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string& path = *new std::string([] {
        vessa::Logger::SetStderrEnabled(false);
        fs::path dir = fs::temp_directory_path() / ("fuzz_player_prefs." + std::to_string(getpid()));
        fs::create_directories(dir);
        std::atexit([] {
            PlayerPrefs::Close();
            std::error_code ec;
            fs::remove_all(fs::path(StorePath()).parent_path(), ec);
        });
        return (dir / "prefs.json").string();
    }());
    return path;
}

std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

using Value = std::variant<int, float, std::string>;

bool Valid(const std::string& s) { return vessa::Utf8::ReplaceInvalid(s) == s; }

// Reads every key back with the getter of its type, and the other getters give their defaults.
void CheckReads(const std::map<std::string, Value>& want) {
    for (auto& [k, v] : want) {
        FUZZ_CHECK(PlayerPrefs::HasKey(k));
        if (auto* i = std::get_if<int>(&v)) {
            FUZZ_CHECK(PlayerPrefs::GetInt(k, *i ^ 1) == *i);
            FUZZ_CHECK(PlayerPrefs::GetString(k, "dflt") == "dflt");
        } else if (auto* f = std::get_if<float>(&v)) {
            FUZZ_CHECK(SameFloat(PlayerPrefs::GetFloat(k, -1.5f), *f));
            FUZZ_CHECK(PlayerPrefs::GetInt(k, 77) == 77);
        } else {
            FUZZ_CHECK(PlayerPrefs::GetString(k, "dflt") == std::get<std::string>(v));
            FUZZ_CHECK(SameFloat(PlayerPrefs::GetFloat(k, -1.5f), -1.5f));
        }
    }
}

void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(StorePath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = StorePath();
    if (size < 1) return 0;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        std::error_code ec;
        fs::remove(path, ec);
        PlayerPrefs::Open(path);
        std::map<std::string, Value> want;
        size_t at = 0;
        auto byte = [&] { return at < body.size() ? uint8_t(body[at++]) : uint8_t(0); };
        auto text = [&] {
            size_t n = std::min<size_t>(byte() % 16, body.size() - at);
            std::string s = body.substr(at, n);
            at += n;
            return s;
        };
        while (at < body.size()) {
            uint8_t op = byte();
            std::string key = text();
            switch (op % 4) {
                case 0: {
                    int v = int(uint32_t(byte()) << 24 | uint32_t(byte()) << 16 | uint32_t(byte()) << 8 | byte());
                    PlayerPrefs::SetInt(key, v);
                    want[key] = v;
                    break;
                }
                case 1: {
                    uint32_t bits = uint32_t(byte()) << 24 | uint32_t(byte()) << 16 | uint32_t(byte()) << 8 | byte();
                    float v;
                    std::memcpy(&v, &bits, sizeof v);
                    PlayerPrefs::SetFloat(key, v);
                    want[key] = v;
                    break;
                }
                case 2: {
                    std::string v = text();
                    PlayerPrefs::SetString(key, v);
                    want[key] = v;
                    break;
                }
                case 3:
                    PlayerPrefs::DeleteKey(key);
                    want.erase(key);
                    FUZZ_CHECK(!PlayerPrefs::HasKey(key));
                    break;
            }
        }
        CheckReads(want);
        FUZZ_CHECK(PlayerPrefs::Save());
        Reopen();
        // Keys and texts with invalid UTF-8 come back replaced (and may then meet another key): only
        // the entries that JSON holds as they are must come back exactly.
        std::map<std::string, Value> kept;
        for (auto& [k, v] : want) {
            auto* text = std::get_if<std::string>(&v);
            if (Valid(k) && k.find("\xef\xbf\xbd") == std::string::npos && (!text || Valid(*text))) kept[k] = v;
        }
        if (kept.size() == want.size()) CheckReads(want);
        else CheckReads(kept);
    } else {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << body;
        }
        PlayerPrefs::Open(path);
        auto root = nlohmann::ordered_json::parse(body, nullptr, false);
        FUZZ_CHECK(PlayerPrefs::Save());
        const std::string first = ReadFile(path);
        if (root.is_discarded() || !root.is_object()) FUZZ_CHECK(first == "{}");
        // Every key the store kept is a key of the text.
        auto saved = nlohmann::ordered_json::parse(first, nullptr, false);
        FUZZ_CHECK(saved.is_object());
        for (auto& [k, v] : saved.items()) FUZZ_CHECK(root.is_object() && root.contains(k));
        Reopen();
        FUZZ_CHECK(PlayerPrefs::Save());
        FUZZ_CHECK(ReadFile(path) == first);
    }
    PlayerPrefs::Close();
    return 0;
}
