// Layer: lua/modules. The module table: opening databases, library-level queries and the constants
// scripts compare results against. Result codes are SQLite's primary codes (extended codes stay off,
// as the scripts' comparisons expect).
#include "lua/modules/lsqlite3/lsqlite3.h"

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {
namespace {

constexpr int kDefaultOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// sqlite3.open(filename [, flags]) -> db | nil, errmsg, errcode
int modOpen(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const auto flags = static_cast<int>(luaL_optinteger(L, 2, kDefaultOpenFlags));
    const int rc = openDb(L, name, flags);
    if (rc == SQLITE_OK) return 1;
    Db* db = rawDb(L, -1);
    lua_pushnil(L);
    lua_pushstring(L, db->handle != nullptr ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc));
    lua_pushinteger(L, rc);
    closeDb(db);
    return 3;
}

int modOpenMemory(lua_State* L) {
    lua_settop(L, 0);
    lua_pushliteral(L, ":memory:");
    return modOpen(L);
}

int modVersion(lua_State* L) {
    lua_pushstring(L, sqlite3_libversion());
    return 1;
}

int modComplete(lua_State* L) {
    lua_pushboolean(L, sqlite3_complete(luaL_checkstring(L, 1)) != 0);
    return 1;
}

struct Constant {
    const char* name;
    int value;
};

constexpr Constant kConstants[] = {
    // result codes
    {"OK", SQLITE_OK},
    {"ERROR", SQLITE_ERROR},
    {"INTERNAL", SQLITE_INTERNAL},
    {"PERM", SQLITE_PERM},
    {"ABORT", SQLITE_ABORT},
    {"BUSY", SQLITE_BUSY},
    {"LOCKED", SQLITE_LOCKED},
    {"NOMEM", SQLITE_NOMEM},
    {"READONLY", SQLITE_READONLY},
    {"INTERRUPT", SQLITE_INTERRUPT},
    {"IOERR", SQLITE_IOERR},
    {"CORRUPT", SQLITE_CORRUPT},
    {"NOTFOUND", SQLITE_NOTFOUND},
    {"FULL", SQLITE_FULL},
    {"CANTOPEN", SQLITE_CANTOPEN},
    {"PROTOCOL", SQLITE_PROTOCOL},
    {"EMPTY", SQLITE_EMPTY},
    {"SCHEMA", SQLITE_SCHEMA},
    {"TOOBIG", SQLITE_TOOBIG},
    {"CONSTRAINT", SQLITE_CONSTRAINT},
    {"MISMATCH", SQLITE_MISMATCH},
    {"MISUSE", SQLITE_MISUSE},
    {"NOLFS", SQLITE_NOLFS},
    {"FORMAT", SQLITE_FORMAT},
    {"RANGE", SQLITE_RANGE},
    {"NOTADB", SQLITE_NOTADB},
    {"ROW", SQLITE_ROW},
    {"DONE", SQLITE_DONE},
    // column types
    {"INTEGER", SQLITE_INTEGER},
    {"FLOAT", SQLITE_FLOAT},
    {"TEXT", SQLITE_TEXT},
    {"BLOB", SQLITE_BLOB},
    {"NULL", SQLITE_NULL},
    // open flags
    {"OPEN_READONLY", SQLITE_OPEN_READONLY},
    {"OPEN_READWRITE", SQLITE_OPEN_READWRITE},
    {"OPEN_CREATE", SQLITE_OPEN_CREATE},
    {"OPEN_URI", SQLITE_OPEN_URI},
    {"OPEN_MEMORY", SQLITE_OPEN_MEMORY},
    {"OPEN_NOMUTEX", SQLITE_OPEN_NOMUTEX},
    {"OPEN_FULLMUTEX", SQLITE_OPEN_FULLMUTEX},
    {"OPEN_SHAREDCACHE", SQLITE_OPEN_SHAREDCACHE},
    {"OPEN_PRIVATECACHE", SQLITE_OPEN_PRIVATECACHE},
};

}  // namespace
}  // namespace lsqlite3

int luaopen_lsqlite3(lua_State* L) {
    using namespace lsqlite3;
    luaL_newmetatable(L, kDbMeta);
    registerDbMethods(L);
    luaL_newmetatable(L, kStmtMeta);
    registerStmtMethods(L);
    lua_pop(L, 2);

    static const luaL_Reg kFuncs[] = {{"open", modOpen},
                                      {"open_memory", modOpenMemory},
                                      {"version", modVersion},
                                      {"complete", modComplete},
                                      {nullptr, nullptr}};
    luaL_newlib(L, kFuncs);
    for (const Constant& c : kConstants) {
        lua_pushinteger(L, c.value);
        lua_setfield(L, -2, c.name);
    }
    return 1;
}
