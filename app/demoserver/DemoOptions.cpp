#include "app/demoserver/DemoOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/cli/ArgCursor.h"

namespace vessa::demo {

namespace {

// A day is far beyond any demo run and keeps the milliseconds well inside their range.
constexpr double kMaxDeadlineSeconds = 86400;

bool ParseSeconds(const std::string& text, std::chrono::milliseconds* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0 || v > kMaxDeadlineSeconds)
        return false;
    *out = std::chrono::milliseconds(std::max<long long>(1, std::llround(v * 1000)));
    return true;
}

}  // namespace

std::optional<DemoOptions> DemoOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    DemoOptions o;
    auto fail = [&](std::string why) -> std::optional<DemoOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    cli::ArgCursor cur(args);
    while (cur.Next()) {
        const std::string& name = cur.name();
        std::string v;
        if (name == "-h" || name == "--help") {
            o.help = true;
        } else if (name == "--mode") {
            if (!cur.Value(&v)) return fail("--mode needs one of normal, drop, corrupt");
            if (v == "normal")
                o.mode = DemoMode::Normal;
            else if (v == "drop")
                o.mode = DemoMode::Drop;
            else if (v == "corrupt")
                o.mode = DemoMode::Corrupt;
            else
                return fail("unknown mode '" + v + "' (normal, drop, corrupt)");
        } else if (name == "--port-file") {
            if (!cur.Value(&v) || v.empty()) return fail("--port-file needs a file");
            o.portFile = v;
        } else if (name == "--deadline") {
            if (!cur.Value(&v) || !ParseSeconds(v, &o.deadline))
                return fail("--deadline needs a number of seconds above 0 (at most 86400)");
        } else {
            return fail("unknown option '" + cur.arg() + "'");
        }
    }
    return o;
}

void DemoOptions::Usage(std::ostream& out) {
    out << "Usage: vessa-demo-server [OPTIONS]\n"
           "Plays the demo's game exchange with one client on 127.0.0.1 and serves the demo's\n"
           "download over HTTP on a second loopback port.\n"
           "\n"
           "Options:\n"
           "  --mode normal|drop|corrupt  normal exchange (default), or after the notice cut a\n"
           "                              hero frame short (drop) or send one that does not inflate\n"
           "  --port-file FILE            write the game port there once listening\n"
           "  --deadline SECONDS          give up after this long (default 60)\n"
           "  -h, --help                  show this help\n"
           "\n"
           "Exit status: 0 the exchange passed and the client closed, 1 a check failed or the\n"
           "deadline passed, 2 wrong usage.\n";
}

const char* DemoOptions::ModeName(DemoMode mode) {
    switch (mode) {
        case DemoMode::Drop:
            return "drop";
        case DemoMode::Corrupt:
            return "corrupt";
        case DemoMode::Normal:
            break;
    }
    return "normal";
}

}  // namespace vessa::demo
