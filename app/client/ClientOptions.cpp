#include "app/client/ClientOptions.h"

#include <charconv>

#include "app/cli/ArgCursor.h"

namespace vessa::client {

namespace {

bool ParseCount(const std::string& text, int* out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
    *out = v;
    return true;
}

}  // namespace

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    ClientOptions o;
    auto fail = [&](std::string why) -> std::optional<ClientOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    cli::ArgCursor cur(args);
    while (cur.Next()) {
        const std::string& name = cur.name();
        std::string v;
        if (name == "-h" || name == "--help") {
            o.help = true;
        } else if (name == "--manual-clock") {
            if (cur.hasInlineValue()) return fail("--manual-clock takes no value");
            o.manualClock = true;
        } else if (name == "--device") {
            if (!cur.Value(&v) || v.empty()) return fail("--device needs a folder");
            o.device = v;
        } else if (name == "--log-file") {
            if (!cur.Value(&v) || v.empty()) return fail("--log-file needs a file");
            o.logFile = v;
        } else if (name == "--frames") {
            if (!cur.Value(&v) || !ParseCount(v, &o.frames)) return fail("--frames needs a whole number >= 0");
        } else if (name == "--log-level") {
            if (!cur.Value(&v)) return fail("--log-level needs one of log, warning, error");
            if (v == "log")
                o.lowestShown = LogType::Log;
            else if (v == "warning")
                o.lowestShown = LogType::Warning;
            else if (v == "error")
                o.lowestShown = LogType::Error;
            else
                return fail("unknown log level '" + v + "' (log, warning, error)");
        } else {
            return fail("unknown option '" + cur.arg() + "'");
        }
    }
    if (!o.help && o.device.empty()) return fail("--device is required");
    return o;
}

void ClientOptions::Usage(std::ostream& out) {
    out << "Usage: vessa-client --device DIR [OPTIONS]\n"
           "Runs the game client on a device folder (its package, data and preferences).\n"
           "\n"
           "Options:\n"
           "  --device DIR         the device folder, as made by 'vessa-pack device'\n"
           "  --log-file FILE      also write the log to FILE\n"
           "  --log-level LEVEL    lowest level shown: log (default), warning, error\n"
           "  --frames N           stop after N frames\n"
           "  --manual-clock       each frame advances time by exactly one frame (reproducible runs,\n"
           "                       no waiting between frames)\n"
           "  -h, --help           show this help and exit\n"
           "\n"
           "The client runs until the scripts quit it, SIGINT/SIGTERM arrive, the frame limit is\n"
           "reached, or the package turns out broken.\n"
           "\n"
           "Exit status:\n"
           "  0        the scripts quit (or the scripts' own quit code)\n"
           "  1        the device folder is missing, is not a device (no device.json, no APK) or\n"
           "           cannot be mounted\n"
           "  2        bad usage\n"
           "  3        the core scripts could not be loaded (bad bundle, corrupt or cut-off package):\n"
           "           no script VM runs\n"
           "  4        the start-up shows its error view (a script error, such as a syntax error or\n"
           "           a missing entry point) and no input can answer it\n"
           "  128+N    ended by signal N\n";
}

}  // namespace vessa::client
