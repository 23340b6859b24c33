// Runs the test scripts of the "struct", "lua_pack" and "lsqlite3" modules (tests/lua/modules/basic/
// *.lua) in a plain Lua state with the three openers in package.preload, and checks the lifetime case
// only the host can see: closing the state while databases and statements are still open.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "lua/modules/lsqlite3/lsqlite3.h"
#include "lua/modules/lua_pack/lpack.h"
#include "lua/modules/struct/lstruct.h"

namespace {

namespace fs = std::filesystem;

int traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (msg == nullptr) msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    luaL_traceback(L, L, msg, 1);
    return 1;
}

// A fresh directory for database files, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "luamods-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A plain state as the scripts expect it: standard libraries, the modules preloaded, and
// TEST_TEMP_DIR naming a directory for files.
class ScriptState {
public:
    explicit ScriptState(const fs::path& tempDir) : L_(luaL_newstate()) {
        luaL_openlibs(L_);
        luaL_getsubtable(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
        lua_pushcfunction(L_, luaopen_struct);
        lua_setfield(L_, -2, "struct");
        lua_pushcfunction(L_, luaopen_lua_pack);
        lua_setfield(L_, -2, "lua_pack");
        lua_pushcfunction(L_, luaopen_lsqlite3);
        lua_setfield(L_, -2, "lsqlite3");
        lua_pop(L_, 1);
        lua_pushstring(L_, tempDir.string().c_str());
        lua_setglobal(L_, "TEST_TEMP_DIR");
    }
    ~ScriptState() { close(); }
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    void close() {
        if (L_ != nullptr) lua_close(L_);
        L_ = nullptr;
    }

    // Empty on success, otherwise the error message with its traceback.
    std::string runFile(const fs::path& file) { return finish(luaL_loadfile(L_, file.string().c_str())); }
    std::string runString(const char* chunk) { return finish(luaL_loadstring(L_, chunk)); }

    // The light userdata in global `name` (null when it is something else).
    void* pointer(const char* name) {
        lua_getglobal(L_, name);
        void* p = lua_islightuserdata(L_, -1) ? lua_touserdata(L_, -1) : nullptr;
        lua_pop(L_, 1);
        return p;
    }
    void setPointer(const char* name, void* p) {
        lua_pushlightuserdata(L_, p);
        lua_setglobal(L_, name);
    }

private:
    std::string finish(int loadStatus) {
        if (loadStatus == LUA_OK) {
            lua_pushcfunction(L_, traceback);
            lua_insert(L_, -2);
            loadStatus = lua_pcall(L_, 0, 0, -2);
            if (loadStatus == LUA_OK) {
                lua_pop(L_, 1);
                return {};
            }
            lua_remove(L_, -2);
        }
        std::string err = lua_tostring(L_, -1) != nullptr ? lua_tostring(L_, -1) : "(no message)";
        lua_pop(L_, 1);
        return err;
    }

    lua_State* L_;
};

class ModuleScript : public ::testing::TestWithParam<const char*> {};

// Each script asserts the module's behaviour against known values; a failure names the failing
// assertion with its traceback. Guards every scripted behaviour of the three modules.
TEST_P(ModuleScript, Passes) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ScriptState state(dir.path());
    const fs::path script = fs::path(VESSA_SOURCE_DIR) / "tests/lua/modules/basic" / GetParam();
    EXPECT_EQ(state.runFile(script), "");
}

INSTANTIATE_TEST_SUITE_P(LuaModulesBasic, ModuleScript,
                         ::testing::Values("struct.lua", "lua_pack.lua", "lsqlite3.lua",
                                           "lsqlite3_callbacks.lua"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// Guards against use-after-free and leaks when the state goes away with a database, a half-read
// iteration and prepared statements still open (finalizers then run in any order), and against
// committed rows being lost by that shutdown.
// Leaves a database, prepared statements and a half-read iteration open for lua_close to finalize.
constexpr const char* kLeaveOpen = R"lua(
    local sqlite3 = require "lsqlite3"
    db = sqlite3.open(TEST_TEMP_DIR .. "/shutdown.sqlite3")
    assert(db:exec("CREATE TABLE t(v); INSERT INTO t VALUES (1), (2), (3)") == sqlite3.OK)
    ins = db:prepare("INSERT INTO t VALUES (?)")
    sel = db:prepare("SELECT v FROM t")
    assert(sel:step() == sqlite3.ROW)
    iter, state = db:nrows("SELECT v FROM t")
    assert(iter(state).v == 1)
)lua";

constexpr const char* kReadBack = R"lua(
    local sqlite3 = require "lsqlite3"
    local db = assert(sqlite3.open(TEST_TEMP_DIR .. "/shutdown.sqlite3"))
    local n = 0
    for v in db:urows("SELECT v FROM t") do n = n + v end
    assert(n == 6, n)
    assert(db:close() == sqlite3.OK)
)lua";

// Guards against use-after-free and leaks when the state goes away with a database, a half-read
// iteration and prepared statements still open (finalizers then run in any order), and against
// committed rows being lost by that shutdown.
TEST(LuaModulesBasic, ClosingStateWithOpenDatabaseKeepsDataAndFreesAll) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        ScriptState state(dir.path());
        ASSERT_EQ(state.runString(kLeaveOpen), "");
        state.close();
    }
    ScriptState again(dir.path());
    EXPECT_EQ(again.runString(kReadBack), "");
}

// One connection shared by two Lua states through get_ptr/open_ptr. State A registers a function
// and an update hook; B's statements must not run A's Lua code (that would run one state's code
// from inside another's call), B's copy keeps the connection open after A is closed whole, and
// open_ptr refuses a pointer that is not one of the module's open connections.
constexpr const char* kOwnerSide = R"lua(
    local sqlite3 = require "lsqlite3"
    db = assert(sqlite3.open(TEST_TEMP_DIR .. "/twostates.sqlite3"))
    assert(db:exec("CREATE TABLE t(v); INSERT INTO t VALUES (1)") == sqlite3.OK)
    updates = 0
    assert(db:create_function("afn", 0, function(ctx) ctx:result("from A") end))
    db:update_hook(function() updates = updates + 1 end)
    PTR = db:get_ptr()
)lua";

constexpr const char* kBorrowerSide = R"lua(
    local sqlite3 = require "lsqlite3"
    assert(sqlite3.open_ptr(FOREIGN) == nil)
    shared = assert(sqlite3.open_ptr(PTR))
    local stmt = shared:prepare("SELECT afn()")
    assert(stmt:step() == sqlite3.ERROR)
    assert(shared:errmsg():find("cannot run", 1, true), shared:errmsg())
    stmt:finalize()
    assert(shared:exec("INSERT INTO t VALUES (2)") == sqlite3.OK)
)lua";

constexpr const char* kOwnerCheck = R"lua(
    assert(updates == 0, updates)
    local n = 0
    for v in db:urows("SELECT v FROM t") do n = n + v end
    assert(n == 3, n)
)lua";

constexpr const char* kBorrowerAfterOwnerClosed = R"lua(
    local sqlite3 = require "lsqlite3"
    assert(shared:exec("INSERT INTO t VALUES (3)") == sqlite3.OK)
    local n = 0
    for v in shared:urows("SELECT v FROM t") do n = n + v end
    assert(n == 6, n)
    assert(shared:close() == sqlite3.OK)
    assert(sqlite3.open_ptr(PTR) == nil)
)lua";

TEST(LuaModulesBasic, ConnectionSharedBetweenStatesKeepsEachStatesCallbacksAndOwnership) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ScriptState owner(dir.path());
    ScriptState borrower(dir.path());
    ASSERT_EQ(owner.runString(kOwnerSide), "");
    void* ptr = owner.pointer("PTR");
    ASSERT_NE(ptr, nullptr);
    int notAConnection = 0;
    borrower.setPointer("PTR", ptr);
    borrower.setPointer("FOREIGN", &notAConnection);
    ASSERT_EQ(borrower.runString(kBorrowerSide), "");
    ASSERT_EQ(owner.runString(kOwnerCheck), "");
    owner.close();
    EXPECT_EQ(borrower.runString(kBorrowerAfterOwnerClosed), "");
}

// The documented use of get_ptr/open_ptr: handing a connection to a Lua state on another thread.
// The other thread's writes land in the same connection, the owner's update hook (its Lua code)
// never runs on that thread, and the connection outlives the borrower's close.
constexpr const char* kThreadOwner = R"lua(
    local sqlite3 = require "lsqlite3"
    db = assert(sqlite3.open(TEST_TEMP_DIR .. "/threads.sqlite3"))
    assert(db:exec("CREATE TABLE t(v)") == sqlite3.OK)
    updates = 0
    db:update_hook(function() updates = updates + 1 end)
    PTR = db:get_ptr()
)lua";

constexpr const char* kThreadBorrower = R"lua(
    local sqlite3 = require "lsqlite3"
    local shared = assert(sqlite3.open_ptr(PTR))
    local ins = shared:prepare("INSERT INTO t VALUES (?)")
    assert(shared:exec("BEGIN") == sqlite3.OK)
    for i = 1, 100 do
        assert(ins:bind(1, i) == sqlite3.OK and ins:step() == sqlite3.DONE and ins:reset() == sqlite3.OK)
    end
    assert(shared:exec("COMMIT") == sqlite3.OK)
    assert(shared:close() == sqlite3.OK)
)lua";

constexpr const char* kThreadOwnerCheck = R"lua(
    assert(updates == 0, updates)
    local n = 0
    for v in db:urows("SELECT sum(v) FROM t") do n = v end
    assert(n == 5050, n)
    assert(db:exec("INSERT INTO t VALUES (0)") == 0 and updates == 1)
    assert(db:close() == 0)
)lua";

TEST(LuaModulesBasic, ConnectionHandedToAnotherThreadStaysSharedAndRunsNoForeignCallbacks) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ScriptState owner(dir.path());
    ASSERT_EQ(owner.runString(kThreadOwner), "");
    void* ptr = owner.pointer("PTR");
    ASSERT_NE(ptr, nullptr);
    std::string borrowerResult;
    std::thread borrower([&] {
        ScriptState state(dir.path());
        state.setPointer("PTR", ptr);
        borrowerResult = state.runString(kThreadBorrower);
    });
    borrower.join();
    EXPECT_EQ(borrowerResult, "");
    EXPECT_EQ(owner.runString(kThreadOwnerCheck), "");
}

}  // namespace
