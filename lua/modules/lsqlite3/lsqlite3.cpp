// Layer: lua/modules. The module table: opening and sharing databases, backups, library-level
// queries and the constants scripts compare results against. Result codes are SQLite's primary codes
// (extended codes stay off, as the scripts' comparisons expect).
#include "lua/modules/lsqlite3/lsqlite3.h"

#include <memory>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {
namespace {

constexpr int kDefaultOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// The version of the library's documented API this module offers.
constexpr const char* kModuleVersion = "0.9.4";

// sqlite3.open(filename [, flags]) -> db | nil, errmsg, errcode
int modOpen(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const auto flags = static_cast<int>(luaL_optinteger(L, 2, kDefaultOpenFlags));
    sqlite3* failed = nullptr;
    const int rc = openDb(L, name, flags, &failed);
    if (rc == SQLITE_OK) return 1;
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(failed, sqlite3_close_v2);
    lua_pushnil(L);
    lua_pushstring(L, failed != nullptr ? sqlite3_errmsg(failed) : sqlite3_errstr(rc));
    lua_pushinteger(L, rc);
    return 3;
}

int modOpenMemory(lua_State* L) {
    lua_settop(L, 0);
    lua_pushliteral(L, ":memory:");
    return modOpen(L);
}

// sqlite3.open_ptr(ptr) -> db | nil, errmsg, errcode. `ptr` is what db:get_ptr() gave; the new
// database object shares that connection (see lsqlite3_internal.h for who closes it).
int modOpenPtr(lua_State* L) {
    luaL_argcheck(L, lua_islightuserdata(L, 1), 1, "light userdata expected");
    if (openShared(L, static_cast<sqlite3*>(lua_touserdata(L, 1)))) return 1;
    lua_pushnil(L);
    lua_pushliteral(L, "not an open sqlite database");
    lua_pushinteger(L, SQLITE_MISUSE);
    return 3;
}

int modLversion(lua_State* L) {
    lua_pushstring(L, kModuleVersion);
    return 1;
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
    // authorizer action codes (also the update hook's operations)
    {"CREATE_INDEX", SQLITE_CREATE_INDEX},
    {"CREATE_TABLE", SQLITE_CREATE_TABLE},
    {"CREATE_TEMP_INDEX", SQLITE_CREATE_TEMP_INDEX},
    {"CREATE_TEMP_TABLE", SQLITE_CREATE_TEMP_TABLE},
    {"CREATE_TEMP_TRIGGER", SQLITE_CREATE_TEMP_TRIGGER},
    {"CREATE_TEMP_VIEW", SQLITE_CREATE_TEMP_VIEW},
    {"CREATE_TRIGGER", SQLITE_CREATE_TRIGGER},
    {"CREATE_VIEW", SQLITE_CREATE_VIEW},
    {"DELETE", SQLITE_DELETE},
    {"DROP_INDEX", SQLITE_DROP_INDEX},
    {"DROP_TABLE", SQLITE_DROP_TABLE},
    {"DROP_TEMP_INDEX", SQLITE_DROP_TEMP_INDEX},
    {"DROP_TEMP_TABLE", SQLITE_DROP_TEMP_TABLE},
    {"DROP_TEMP_TRIGGER", SQLITE_DROP_TEMP_TRIGGER},
    {"DROP_TEMP_VIEW", SQLITE_DROP_TEMP_VIEW},
    {"DROP_TRIGGER", SQLITE_DROP_TRIGGER},
    {"DROP_VIEW", SQLITE_DROP_VIEW},
    {"INSERT", SQLITE_INSERT},
    {"PRAGMA", SQLITE_PRAGMA},
    {"READ", SQLITE_READ},
    {"SELECT", SQLITE_SELECT},
    {"TRANSACTION", SQLITE_TRANSACTION},
    {"UPDATE", SQLITE_UPDATE},
    {"ATTACH", SQLITE_ATTACH},
    {"DETACH", SQLITE_DETACH},
    {"ALTER_TABLE", SQLITE_ALTER_TABLE},
    {"REINDEX", SQLITE_REINDEX},
    {"ANALYZE", SQLITE_ANALYZE},
    {"CREATE_VTABLE", SQLITE_CREATE_VTABLE},
    {"DROP_VTABLE", SQLITE_DROP_VTABLE},
    {"FUNCTION", SQLITE_FUNCTION},
    {"SAVEPOINT", SQLITE_SAVEPOINT},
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
    initRegistry(L);
    luaL_newmetatable(L, kDbMeta);
    registerDbMethods(L);
    registerCallbackMethods(L);
    luaL_newmetatable(L, kStmtMeta);
    registerStmtMethods(L);
    luaL_newmetatable(L, kContextMeta);
    registerContextMethods(L);
    luaL_newmetatable(L, kBackupMeta);
    registerBackupMethods(L);
    lua_pop(L, 4);

    static const luaL_Reg kFuncs[] = {{"open", modOpen},         {"open_memory", modOpenMemory},
                                      {"open_ptr", modOpenPtr},  {"backup_init", backupInit},
                                      {"version", modVersion},   {"lversion", modLversion},
                                      {"complete", modComplete}, {nullptr, nullptr}};
    luaL_newlib(L, kFuncs);
    for (const Constant& c : kConstants) {
        lua_pushinteger(L, c.value);
        lua_setfield(L, -2, c.name);
    }
    return 1;
}
