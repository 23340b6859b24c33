#include "bridges/WindowsHelper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::optional<std::string> WindowsHelper::ProcessName(const std::string& pid) {
    // The executable's file name; processes of other users (or kernel threads) cannot be read.
    std::error_code ec;
    fs::path exe = fs::read_symlink(fs::path("/proc") / pid / "exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.filename().string();
}

std::int32_t WindowsHelper::GetMultiOpenGameCount() {
    std::optional<std::string> self = ProcessName("self");
    return self ? GetMultiOpenProcessCount(*self) : 1;
}

std::int32_t WindowsHelper::GetMultiOpenProcessCount(const std::string& name) {
    std::int32_t count = 0;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (!AllDigits(pid)) continue;
        std::optional<std::string> n = ProcessName(pid);
        if (n && *n == name) ++count;
    }
    return count;
}

std::vector<std::string> WindowsHelper::GetCmdLineString() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string WindowsHelper::GetCmdArgs(const std::string& name, const Args& CommandLineArgs) {
    const std::vector<std::string> args = CommandLineArgs ? *CommandLineArgs : GetCmdLineString();
    const std::string key = "-" + name;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != key) continue;
        if (i + 1 >= args.size()) return std::string();
        std::string value = args[i + 1];
        std::replace(value.begin(), value.end(), '\\', '/');
        return value;
    }
    return std::string();
}

bool WindowsHelper::GetBoolCmdArgs(const std::string& name, const Args& CommandLineArgs) {
    const std::string value = GetCmdArgs(name, CommandLineArgs);
    if (value.empty()) return false;
    const std::string word = Lower(Trim(value));
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError("String '" + value + "' was not recognized as a valid Boolean.");
}

}  // namespace Game::Vek
