// Runs the Lua test scripts beside this file (every *.lua not starting with '_') in a plain lua_State
// with the five pb openers in package.preload. Before the scripts run, protoc compiles the .proto
// fixtures here into descriptor sets in a temporary folder (the global PB_DIR); scripts reach
// protoc's --encode/--decode through the globals protoc_encode, protoc_decode and protoc_decode_raw,
// so our bytes are checked against the reference implementation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lua.hpp"
#include "lua/modules/pb/lpb.h"
#include "tests/lua/modules/pb/ProtocTool.h"

namespace {

namespace fs = std::filesystem;

const std::string kDir = VESSA_SOURCE_DIR "/tests/lua/modules/pb";

struct Suite {
    std::string protoc;
    std::string tmp;
    std::string problem;  // why the scripts cannot run, when they cannot
};

Suite& suite() {
    static Suite s;
    return s;
}

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kDir)) {
        const std::string n = e.path().filename().string();
        if (e.path().extension() == ".lua" && n.front() != '_') names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

lua_State* newState() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    const luaL_Reg openers[] = {
        {"pb", luaopen_pb},           {"pb.io", luaopen_pb_io},       {"pb.buffer", luaopen_pb_buffer},
        {"pb.conv", luaopen_pb_conv}, {"pb.slice", luaopen_pb_slice}, {nullptr, nullptr}};
    luaL_setfuncs(L, openers, 0);
    lua_pop(L, 2);
    return L;
}

const pbtest::ProtocTool& tool() {
    static pbtest::ProtocTool t(suite().protoc, suite().tmp);
    return t;
}

// Runs protoc with `args` on `input`; raises a script error carrying protoc's message on failure.
int runProtoc(lua_State* L, const std::vector<std::string>& args, std::string_view input) {
    std::string out;
    {
        const auto r = tool().run(args, input);
        if (!r.started || r.timedOut || r.exitCode != 0) {
            lua_pushfstring(L, "protoc failed (%s): %s", r.timedOut ? "timed out" : "exit status",
                            r.err.c_str());
            return lua_error(L);
        }
        out = r.out;
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// protoc_encode(proto, type, text) -> bytes
int protocEncode(lua_State* L) {
    const std::string proto = luaL_checkstring(L, 1), type = luaL_checkstring(L, 2);
    size_t n = 0;
    const char* text = luaL_checklstring(L, 3, &n);
    return runProtoc(L, {"-I" + kDir, "--encode=" + type, proto}, std::string_view(text, n));
}

// protoc_decode(proto, type, bytes) -> text
int protocDecode(lua_State* L) {
    const std::string proto = luaL_checkstring(L, 1), type = luaL_checkstring(L, 2);
    size_t n = 0;
    const char* bytes = luaL_checklstring(L, 3, &n);
    return runProtoc(L, {"-I" + kDir, "--decode=" + type, proto}, std::string_view(bytes, n));
}

// protoc_decode_raw(bytes) -> text
int protocDecodeRaw(lua_State* L) {
    size_t n = 0;
    const char* bytes = luaL_checklstring(L, 1, &n);
    return runProtoc(L, {"--decode_raw"}, std::string_view(bytes, n));
}

int traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    luaL_traceback(L, L, msg != nullptr ? msg : "(error object is not a string)", 1);
    return 1;
}

// Runs one script file; returns the error text with traceback, or an empty string.
std::string runScript(lua_State* L, const std::string& path) {
    lua_pushcfunction(L, traceback);
    const int handler = lua_gettop(L);
    if (luaL_loadfile(L, path.c_str()) != LUA_OK || lua_pcall(L, 0, 0, handler) != LUA_OK) {
        std::string err = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown error";
        lua_settop(L, 0);
        return err;
    }
    lua_settop(L, 0);
    return {};
}

class PbScript : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        Suite& s = suite();
        s.protoc = pbtest::ProtocTool::find();
        if (s.protoc.empty()) {
            s.problem = "protoc not found on PATH: install the Debian package protobuf-compiler";
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "pbtest.XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            s.problem = "cannot create a temporary folder";
            return;
        }
        s.tmp = tmpl;
        for (const auto& e : fs::directory_iterator(kDir)) {
            if (e.path().extension() != ".proto") continue;
            const std::string name = e.path().filename().string();
            const std::string out = s.tmp + "/" + e.path().stem().string() + ".pb";
            const auto r =
                tool().run({"-I" + kDir, "--include_imports", "--descriptor_set_out=" + out, name}, "");
            if (r.exitCode != 0) s.problem += "protoc could not compile " + name + ": " + r.err + "\n";
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!suite().tmp.empty()) fs::remove_all(suite().tmp, ec);
    }
};

// Each script guards the behaviours its header comment lists; a failed assert reports its traceback.
TEST_P(PbScript, Passes) {
    ASSERT_TRUE(suite().problem.empty()) << suite().problem;
    lua_State* L = newState();
    lua_pushstring(L, suite().tmp.c_str());
    lua_setglobal(L, "PB_DIR");
    lua_pushcfunction(L, protocEncode);
    lua_setglobal(L, "protoc_encode");
    lua_pushcfunction(L, protocDecode);
    lua_setglobal(L, "protoc_decode");
    lua_pushcfunction(L, protocDecodeRaw);
    lua_setglobal(L, "protoc_decode_raw");
    std::string err = runScript(L, kDir + "/_helpers.lua");
    if (err.empty()) err = runScript(L, kDir + "/" + GetParam() + ".lua");
    lua_close(L);  // frees every buffer, slice and state the script left behind (checked under ASan)
    EXPECT_EQ(err, "");
}

INSTANTIATE_TEST_SUITE_P(Lua, PbScript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

std::string evalString(lua_State* L, const char* code) {
    if (luaL_dostring(L, code) != LUA_OK) return std::string("error: ") + lua_tostring(L, -1);
    std::string s = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "nil";
    lua_settop(L, 0);
    return s;
}

// Guards against schema state leaking between VMs: a type loaded in one lua_State must not exist in
// another, and an option set in one must not change how the other decodes.
TEST(PbModule, SchemasAndOptionsArePerLuaState) {
    // Builds by hand a descriptor set of: enum E { ZERO = 0; ONE = 1; } message M { E e = 1; }
    const char* loadSchema = R"(
        local pb, buffer = require "pb", require "pb.buffer"
        local function msg(...) return buffer.new():pack(...):result() end
        local field = msg("vsvvvvvvvs", 1 << 3 | 2, "e", 3 << 3, 1, 4 << 3, 1, 5 << 3, 14, 6 << 3 | 2, ".E")
        local m = msg("vsvs", 1 << 3 | 2, "M", 2 << 3 | 2, field)
        local zero = msg("vsvv", 1 << 3 | 2, "ZERO", 2 << 3, 0)
        local one = msg("vsvv", 1 << 3 | 2, "ONE", 2 << 3, 1)
        local e = msg("vsvsvs", 1 << 3 | 2, "E", 2 << 3 | 2, zero, 2 << 3 | 2, one)
        local file = msg("vsvs", 4 << 3 | 2, m, 5 << 3 | 2, e)
        return tostring((pb.load(msg("vs", 1 << 3 | 2, file))))
    )";
    lua_State* a = newState();
    lua_State* b = newState();
    EXPECT_EQ(evalString(a, loadSchema), "true");
    EXPECT_EQ(evalString(a, "return (require 'pb'.type 'M')"), ".M");
    EXPECT_EQ(evalString(b, "return tostring((require 'pb'.type 'M'))"), "nil");
    EXPECT_EQ(evalString(b, loadSchema), "true");
    EXPECT_EQ(evalString(
                  a, "local pb = require 'pb'; pb.option 'enum_as_value'; return pb.decode('M', '\\8\\1').e"),
              "1");
    EXPECT_EQ(evalString(b, "return require 'pb'.decode('M', '\\8\\1').e"), "ONE");
    lua_close(a);
    lua_close(b);
}

// Guards against pb.unsafe reading memory at an address a script hands it: a raw pointer is refused
// before anything else is looked at.
TEST(PbModule, UnsafeDecodeRefusesRawPointers) {
    lua_State* L = newState();
    ASSERT_EQ(evalString(L, "require 'pb'; return type(require 'pb.unsafe'.decode)"), "function");
    lua_getglobal(L, "require");
    lua_pushliteral(L, "pb.unsafe");
    lua_call(L, 1, 1);
    lua_getfield(L, -1, "decode");
    char bytes[4] = {8, 1, 8, 1};
    lua_pushliteral(L, "AnyType");
    lua_pushlightuserdata(L, bytes);
    lua_pushinteger(L, 4);
    ASSERT_NE(lua_pcall(L, 3, 1, 0), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("raw pointers are not accepted"), std::string::npos)
        << lua_tostring(L, -1);
    lua_close(L);
}

}  // namespace
