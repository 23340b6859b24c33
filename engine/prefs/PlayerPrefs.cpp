#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/log/Debug.h"

namespace vessa {

namespace {
using Value = std::variant<int, float, std::string>;

struct Store {
    std::mutex mu;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    std::function<void()> fault;
};

Store& S() {
    static Store* s = new Store();
    return *s;
}

bool WriteAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

// JSON has no infinities or NaN: those floats are written as the texts "Infinity", "-Infinity", "NaN".
nlohmann::ordered_json FloatValue(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

bool ReadFloat(const nlohmann::ordered_json& v, float* out) {
    if (v.is_number()) {
        *out = v.get<float>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& t = v.get_ref<const std::string&>();
    if (t == "NaN") *out = std::numeric_limits<float>::quiet_NaN();
    else if (t == "Infinity") *out = std::numeric_limits<float>::infinity();
    else if (t == "-Infinity") *out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

bool SaveLocked(Store& s) {
    if (s.path.empty()) return true;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"t", "f"}, {"v", FloatValue(*f)}};
        else j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    // JSON cannot hold invalid UTF-8: such bytes in a key or text are written as U+FFFD.
    std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string tmp = s.path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("PlayerPrefs: cannot write " + tmp);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        Debug::LogError("PlayerPrefs: write failed for " + tmp);
        return false;
    }
    if (s.fault) s.fault();
    if (::rename(tmp.c_str(), s.path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Debug::LogError("PlayerPrefs: cannot replace " + s.path);
        return false;
    }
    s.dirty = false;
    return true;
}

void LoadLocked(Store& s) {
    s.values.clear();
    std::ifstream in(s.path, std::ios::binary);
    if (!in) return;
    std::stringstream buf;
    buf << in.rdbuf();
    auto j = nlohmann::ordered_json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("PlayerPrefs: unreadable store " + s.path);
        return;
    }
    for (auto& [k, e] : j.items()) {
        if (!e.is_object() || !e.contains("t") || !e.contains("v")) continue;
        std::string t = e["t"].is_string() ? e["t"].get<std::string>() : "";
        const auto& v = e["v"];
        if (t == "i" && v.is_number_integer()) s.values[k] = v.get<int>();
        else if (float f; t == "f" && ReadFloat(v, &f)) s.values[k] = f;
        else if (t == "s" && v.is_string()) s.values[k] = v.get<std::string>();
    }
}

template <class T>
void Set(std::string_view key, T value) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    s.values.insert_or_assign(std::string(key), Value(std::move(value)));
    s.dirty = true;
}

template <class T>
T Get(std::string_view key, T def) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}
}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    if (!s.path.empty() && s.dirty) SaveLocked(s);
    s.path = path;
    s.dirty = false;
    LoadLocked(s);
    return true;
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    if (s.dirty) SaveLocked(s);
    s.path.clear();
    s.values.clear();
    s.dirty = false;
}

std::string PlayerPrefs::path() {
    std::lock_guard lock(S().mu);
    return S().path;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Set<int>(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int d) { return Get<int>(key, d); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set<float>(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float d) { return Get<float>(key, d); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Get<std::string>(key, std::string(d));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(S().mu);
    return S().values.find(key) != S().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mu);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mu);
    return SaveLocked(s);
}

void PlayerPrefs::SetSaveFaultForTests(std::function<void()> fn) {
    std::lock_guard lock(S().mu);
    S().fault = std::move(fn);
}

}  // namespace vessa
