// The native C modules: the thirteen preload names in the host's order, each opened on its first
// require only, and errors raised inside Debian's C code crossing our C++-built Lua safely.
#include "BindingFixture.h"

namespace bindingtest {
namespace {

class PreloadTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        lua::Preloads::RegisterStandard(*state);
    }
};

// Guards: the preload list must hold exactly the host's thirteen names in its order; a missing or
// reordered entry changes what scripts can require.
TEST_F(PreloadTest, StandardNamesInHostOrder) {
    std::vector<std::string> names;
    for (auto& p : lua::Preloads::Standard()) names.emplace_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"struct", "lpeg", "cjson", "cjson.safe", "pb", "pb.io",
                                               "pb.buffer", "pb.conv", "pb.slice", "lsqlite3", "lua_pack",
                                               "socket.core", "mime.core"}));
    EXPECT_EQ(lua::Preloads::Standard(false).size(), 11u);
}

// Guards: every module must be requirable, must not be opened before its first require (only the
// preload entry exists), and a second require must give the same module without reopening it.
TEST_F(PreloadTest, EachOpensOnFirstRequire) {
    for (auto& p : lua::Preloads::Standard()) {
        std::string n(p.name);
        SCOPED_TRACE(n);
        EXPECT_TRUE(
            Eval("package.loaded['" + n + "'] == nil and type(package.preload['" + n + "']) == 'function'")
                .AsBool());
        auto first = state->Require(n);
        EXPECT_EQ(first.type(), lua::Value::Type::Table);
        EXPECT_TRUE(state->Require(n) == first);
    }
}

// Guards: an opener must run exactly once, at the first require, not at registration.
TEST_F(PreloadTest, OpenerRunsOnceAtFirstRequire) {
    static int opened = 0;
    opened = 0;
    state->AddPreload("counted", [](lua_State* L) {
        ++opened;
        lua_newtable(L);
        return 1;
    });
    EXPECT_EQ(opened, 0);
    state->Require("counted");
    state->Require("counted");
    EXPECT_EQ(opened, 1);
}

// Guards: "cjson" and "cjson.safe" must be two modules with their own behaviour: the plain one
// raises on bad JSON, the safe one returns nil and a message.
TEST_F(PreloadTest, CjsonAndSafeAreDistinct) {
    Run("cj = require 'cjson'; cs = require 'cjson.safe'");
    EXPECT_FALSE(Eval("rawequal(cj, cs)").AsBool());
    EXPECT_EQ(Eval("cj.decode('[1,2,3]')[3]").AsInteger(), 3);
    EXPECT_FALSE(Eval("pcall(cj.decode, '{bad')").AsBool());
    auto r = Run("return cs.decode('{bad')");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].IsNil());
    EXPECT_FALSE(r[1].AsString().empty());
}

// Guards: Debian's modules are C code compiled against C Lua; an error they raise is a C++ exception
// in our Lua and must unwind through their frames to the script's pcall, leaving the VM usable.
TEST_F(PreloadTest, ErrorsFromCModulesAreCatchable) {
    Run("lpeg = require 'lpeg'; socket = require 'socket.core'; mime = require 'mime.core'");
    EXPECT_FALSE(Eval("pcall(lpeg.P, {})").AsBool());
    EXPECT_EQ(Eval("lpeg.match(lpeg.C(lpeg.P'ab'^1), 'ababx')").AsString(), "abab");
    EXPECT_EQ(Eval("(mime.b64('hi'))").AsString(), "aGk=");
    EXPECT_TRUE(Eval("type(socket.gettime()) == 'number'").AsBool());
    EXPECT_FALSE(Eval("pcall(socket.select, 'x')").AsBool());
    EXPECT_EQ(Eval("(require 'struct').pack('>I2', 258)").AsString(), std::string("\x01\x02", 2));
}

// Guards: a C++ exception escaping an opener must become a script error of the require, not
// terminate the process.
TEST_F(PreloadTest, ThrowingOpenerBecomesScriptError) {
    state->AddPreload("broken", [](lua_State*) -> int { throw std::runtime_error("opener failed"); });
    auto r = Run("return pcall(require, 'broken')");
    EXPECT_FALSE(r[0].AsBool());
    EXPECT_NE(r[1].AsString().find("opener failed"), std::string::npos);
}

}  // namespace
}  // namespace bindingtest
