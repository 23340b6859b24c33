// The client program as a user meets it: vessa-pack builds a device from a small package source,
// vessa-client runs on it (manual clock, bounded by a frame limit and an outer `timeout`), and the
// test reads the exit status and standard error. A broken package must end the run with its
// documented status and one line naming the reason, instead of running on with nothing to do; a
// folder that is not a device must be refused before anything is written into it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/client/ClientApp.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"

namespace {

namespace fs = std::filesystem;
using vessa::AssetKind;
using vessa::BundleCompression;
using vessa::BundleWriter;
using vessa::client::ClientApp;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}
void Write(const fs::path& file, const std::string& text) { Write(file, Bytes(text)); }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

struct ClientResult {
    int status = -1;
    std::string err;  // standard error
    std::string log;  // the client's log file
};

class ClientRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vessa-client-run-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A package source with plain (unciphered) bundles, so that a test can place any bytes as the
    // core bundle: `coreBundle` set goes in as the packaged file itself, else `coreScript` is packed
    // as the core bundle's "LuaCore.lua".
    fs::path Source(const std::string& name, const std::vector<uint8_t>* coreBundle, const std::string& coreScript) {
        fs::path src = root / name;
        Write(src / "gamesetting.json",
              std::string(R"({"LoadVersion": "2",
  "Hash_Config": {"fileHash": "null", "fullFileHash": "null", "md5FileHash": "null", "aesFileHash": "false", "bugly": "null"},
  "PackageInfo": {"buildEngineVersion": "100"},
  "URL_Config": {"verifyDate": "2001-02-03", "verifyTimeout": "7"},
  "PluginLanguageString": {"CSPluginsCoreErrorTips": "plug-ins failed", "CSScriptCoreErrorTips": "scripts failed",
                           "ConfirmBtnText": "OK"}})"));
        Write(src / "version.txt", std::string("test package 1"));
        fs::copy_file(fs::path(VESSA_SOURCE_DIR) / "demo/updateloading.jpg", src / "updateloading.jpg");
        Write(src / "scripts/LuaCore.lua", coreScript);
        std::string manifest;
        if (coreBundle) {
            Write(src / "core.bin", *coreBundle);
            manifest = R"({"gameSetting": "gamesetting.json", "version": "version.txt", "splash": "updateloading.jpg",
  "files": {"Android/lua/luacore.assetbundle": "core.bin"},
  "bundles": [{"path": "lua/spare", "folders": {"Lua": "scripts"}}]})";
        } else {
            manifest = R"({"gameSetting": "gamesetting.json", "version": "version.txt", "splash": "updateloading.jpg",
  "bundles": [{"path": "lua/luacore", "baseScripts": true, "folders": {"Lua": "scripts"}}]})";
        }
        Write(src / "package.json", manifest);
        return src;
    }

    fs::path Pack(const fs::path& src) {
        fs::path device = root / (src.filename().string() + "-device");
        std::string cmd = std::string(VESSA_BINARY_DIR) + "/app/pack/vessa-pack device -o " + device.string() + " " +
                          src.string() + " > " + (root / "pack.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadText(root / "pack.txt");
        return device;
    }

    ClientResult Client(const fs::path& device) {
        fs::path err = root / "client.err", log = root / "client.log";
        fs::remove(log);
        std::string cmd = "timeout 120 " + std::string(VESSA_BINARY_DIR) + "/app/client/vessa-client --device " +
                          device.string() + " --manual-clock --frames 3000 --log-file " + log.string() +
                          " > /dev/null 2> " + err.string();
        int raw = std::system(cmd.c_str());
        ClientResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = ReadText(err);
        r.log = ReadText(log);
        return r;
    }

    fs::path root;
};

// A valid bundle of one script, in the runtime form the packaging tool writes.
std::vector<uint8_t> CoreBundle(BundleCompression form = BundleCompression::LZ4Runtime) {
    return BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("function LuaCoreMain() end")}}, form);
}

// Guards against each kind of broken package leaving the client running with no VM (or behind an
// error view nobody can answer) until killed: each ends with its documented status and exactly one
// line of the program's own naming the reason; a sound package still runs and ends with the
// scripts' own quit code.
TEST_F(ClientRunTest, BrokenPackagesEndTheRunWithTheirStatus) {
    namespace bf = vessa::bundle_format;
    std::vector<uint8_t> badMagic = CoreBundle();
    badMagic[0] = 'X';
    // The LZ4 form with its compressed payload overwritten: the header still checks out.
    std::vector<uint8_t> badLz4 = BundleWriter::Write(
        {{"Lua/LuaCore", AssetKind::Text, Bytes(std::string(4000, 'a') + "function LuaCoreMain() end")}},
        BundleCompression::LZ4);
    uint32_t table = uint32_t(badLz4[bf::kOffTableSize]) | uint32_t(badLz4[bf::kOffTableSize + 1]) << 8;
    for (size_t i = bf::kHeaderSize + table; i < badLz4.size(); ++i) badLz4[i] = 0xFF;
    std::vector<uint8_t> cut = CoreBundle();
    cut.resize(cut.size() / 2);
    // One bit of the script changed after packing: the sizes and the header checksum still hold.
    std::vector<uint8_t> flipped = CoreBundle(BundleCompression::Uncompressed);
    flipped.back() ^= 0x01;
    std::vector<uint8_t> zeroBytes;
    std::vector<uint8_t> noScripts = BundleWriter::Write({}, BundleCompression::LZ4Runtime);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* bundle;  // null: pack `script` as the core bundle
        std::string script;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"bad-magic", &badMagic, "", ClientApp::kStatusCoreLoadFailed, "bad magic"},
        {"corrupt-lz4", &badLz4, "", ClientApp::kStatusCoreLoadFailed, "does not decompress"},
        {"truncated", &cut, "", ClientApp::kStatusCoreLoadFailed, "truncated"},
        {"bit-flip", &flipped, "", ClientApp::kStatusCoreLoadFailed, "content checksum"},
        {"empty-file", &zeroBytes, "", ClientApp::kStatusCoreLoadFailed, "core scripts could not be loaded"},
        {"syntax-error", nullptr, "function LuaCoreMain( this is not lua", ClientApp::kStatusErrorView,
         "error view"},
        {"no-scripts", &noScripts, "", ClientApp::kStatusErrorView, "error view"},
        {"sound", nullptr, "function LuaCoreMain() VessaEngine.Application.Quit(7) end", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientResult r = Client(Pack(Source(c.name, c.bundle, c.script)));
        EXPECT_EQ(r.status, c.status) << r.err << r.log;
        // The engine's log also goes to standard error; the program's own lines are its own.
        std::vector<std::string> lines;
        for (const auto& l : Lines(r.err))
            if (l.rfind("vessa-client: ", 0) == 0) lines.push_back(l);
        if (c.reason) {
            ASSERT_EQ(lines.size(), 1u) << r.err;
            EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
            EXPECT_NE(r.log.find("quitting with status " + std::to_string(c.status)), std::string::npos) << r.log;
        } else {
            EXPECT_EQ(lines, std::vector<std::string>()) << r.err;
        }
    }
}

// Guards against a folder that is not a device being filled with data/, cache/ and prefs.json
// before the run fails: one line, status 1, nothing created; a missing folder is refused the same.
TEST_F(ClientRunTest, FolderThatIsNotADeviceIsRefusedUntouched) {
    fs::path empty = root / "not-a-device";
    fs::create_directories(empty);
    Write(empty / "notes.txt", std::string("just a folder"));
    for (const fs::path& folder : {empty, root / "missing"}) {
        SCOPED_TRACE(folder.string());
        ClientResult r = Client(folder);
        EXPECT_EQ(r.status, ClientApp::kStatusNoDevice);
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(folder.string()), std::string::npos) << r.err;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(empty)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"notes.txt"});
    EXPECT_FALSE(fs::exists(root / "missing"));
}

// Guards against --help hiding what the exit statuses mean.
TEST_F(ClientRunTest, HelpListsTheExitStatuses) {
    std::string out = (root / "help.txt").string();
    std::string cmd = std::string(VESSA_BINARY_DIR) + "/app/client/vessa-client --help > " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string help = ReadText(out);
    for (int status : {ClientApp::kStatusNoDevice, ClientApp::kStatusUsage, ClientApp::kStatusCoreLoadFailed,
                       ClientApp::kStatusErrorView})
        EXPECT_NE(help.find("\n  " + std::to_string(status) + " "), std::string::npos) << status << "\n" << help;
    EXPECT_NE(help.find("128+N"), std::string::npos);
}

}  // namespace
