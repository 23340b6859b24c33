// Layer: lua/modules. Database userdata: opening, closing, and the methods that run SQL on the
// connection. exec steps its statements itself instead of going through sqlite3_exec, so a script
// callback never runs beneath SQLite's C frames: the callback is called under lua_pcall, the
// statement is finalized, and only then is the script's error raised again.
#include <climits>
#include <new>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {

Db* rawDb(lua_State* L, int idx) {
    return static_cast<Db*>(luaL_checkudata(L, idx, kDbMeta));
}

Db* checkDb(lua_State* L, int idx) {
    Db* db = rawDb(L, idx);
    if (db->handle == nullptr) luaL_error(L, "attempt to use closed sqlite database");
    return db;
}

int openDb(lua_State* L, const char* name, int flags) {
    Db* db = new (lua_newuserdata(L, sizeof(Db))) Db{};
    luaL_setmetatable(L, kDbMeta);
    // Stored at once so the collector closes it even if a later push fails.
    return sqlite3_open_v2(name, &db->handle, flags, nullptr);
}

int closeDb(Db* db) {
    while (db->stmts != nullptr) finalizeStmt(db->stmts);
    if (db->handle == nullptr) return SQLITE_OK;
    // close_v2: a statement still running inside exec keeps a zombie connection until it is finalized.
    const int rc = sqlite3_close_v2(db->handle);
    db->handle = nullptr;
    return rc;
}

namespace {

int dbClose(lua_State* L) {
    lua_pushinteger(L, closeDb(rawDb(L, 1)));
    return 1;
}

int dbGc(lua_State* L) {
    closeDb(rawDb(L, 1));
    return 0;
}

int dbToString(lua_State* L) {
    Db* db = rawDb(L, 1);
    if (db->handle == nullptr) {
        lua_pushliteral(L, "sqlite database (closed)");
    } else {
        lua_pushfstring(L, "sqlite database (%p)", static_cast<void*>(db));
    }
    return 1;
}

int dbIsOpen(lua_State* L) {
    lua_pushboolean(L, rawDb(L, 1)->handle != nullptr);
    return 1;
}

int dbErrcode(lua_State* L) {
    lua_pushinteger(L, sqlite3_errcode(checkDb(L, 1)->handle));
    return 1;
}

int dbErrmsg(lua_State* L) {
    lua_pushstring(L, sqlite3_errmsg(checkDb(L, 1)->handle));
    return 1;
}

int dbChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_changes64(checkDb(L, 1)->handle));
    return 1;
}

int dbTotalChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_total_changes64(checkDb(L, 1)->handle));
    return 1;
}

int dbLastInsertRowid(lua_State* L) {
    lua_pushinteger(L, sqlite3_last_insert_rowid(checkDb(L, 1)->handle));
    return 1;
}

int dbBusyTimeout(lua_State* L) {
    Db* db = checkDb(L, 1);
    const lua_Integer ms = luaL_checkinteger(L, 2);
    const int clamped = ms < 0 ? 0 : (ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
    lua_pushinteger(L, sqlite3_busy_timeout(db->handle, clamped));
    return 1;
}

int dbInterrupt(lua_State* L) {
    sqlite3_interrupt(checkDb(L, 1)->handle);
    return 0;
}

// db:prepare(sql) -> stmt | nil, errcode
int dbPrepare(lua_State* L) {
    checkDb(L, 1);
    size_t len = 0;
    const char* sql = luaL_checklstring(L, 2, &len);
    const int rc = prepareStmt(L, 1, sql, len);
    if (rc == SQLITE_OK) return 1;
    lua_pushnil(L);
    lua_pushinteger(L, rc);
    return 2;
}

// db:rows / nrows / urows(sql): iterator and its statement, which the iteration finalizes at its end.
int dbIterate(lua_State* L, RowShape shape) {
    Db* db = checkDb(L, 1);
    size_t len = 0;
    const char* sql = luaL_checklstring(L, 2, &len);
    if (prepareStmt(L, 1, sql, len) != SQLITE_OK) luaL_error(L, "%s", sqlite3_errmsg(db->handle));
    rawStmt(L, -1)->finalizeAtEnd = true;
    pushRowIterator(L, shape);
    lua_insert(L, -2);
    return 2;
}

int dbRows(lua_State* L) {
    return dbIterate(L, RowShape::Array);
}
int dbNrows(lua_State* L) {
    return dbIterate(L, RowShape::Named);
}
int dbUrows(lua_State* L) {
    return dbIterate(L, RowShape::Unpacked);
}

// Runs under lua_pcall from dbExec: (callback, udata, vm) -> callback's first result.
int execCallRow(lua_State* L) {
    auto* vm = static_cast<sqlite3_stmt*>(lua_touserdata(L, 3));
    const int n = sqlite3_column_count(vm);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushinteger(L, n);
    lua_createtable(L, n, 0);
    for (int i = 0; i < n; ++i) {
        // As text, the way sqlite3_exec hands rows to its callback.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(vm, i));
        if (text != nullptr) {
            lua_pushlstring(L, text, static_cast<size_t>(sqlite3_column_bytes(vm, i)));
        } else {
            lua_pushnil(L);
        }
        lua_rawseti(L, -2, i + 1);
    }
    lua_createtable(L, n, 0);
    for (int i = 0; i < n; ++i) {
        lua_pushstring(L, sqlite3_column_name(vm, i));
        lua_rawseti(L, -2, i + 1);
    }
    lua_call(L, 4, 1);
    return 1;
}

// db:exec(sql [, callback [, udata]]) -> result code. Runs every statement of `sql` in turn; the
// callback gets (udata, ncols, values, names) per row and a non-zero number from it aborts.
int dbExec(lua_State* L) {
    Db* db = checkDb(L, 1);
    size_t len = 0;
    const char* sql = luaL_checklstring(L, 2, &len);
    const bool hasCallback = !lua_isnoneornil(L, 3);
    if (hasCallback) luaL_checktype(L, 3, LUA_TFUNCTION);
    lua_settop(L, 4);
    luaL_checkstack(L, 8, "too many nested exec calls");
    const char* tail = sql;
    const char* const end = sql + len;
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK && tail < end) {
        if (end - tail > INT_MAX) return luaL_error(L, "SQL text too long");
        sqlite3_stmt* vm = nullptr;
        const char* next = nullptr;
        rc = sqlite3_prepare_v2(db->handle, tail, static_cast<int>(end - tail), &vm, &next);
        if (rc != SQLITE_OK) break;
        if (vm == nullptr) {  // only blanks or comments were left
            if (next == nullptr || next <= tail) break;
            tail = next;
            continue;
        }
        tail = next;
        int step;
        while ((step = sqlite3_step(vm)) == SQLITE_ROW) {
            if (!hasCallback) continue;
            lua_pushcfunction(L, execCallRow);
            lua_pushvalue(L, 3);
            lua_pushvalue(L, 4);
            lua_pushlightuserdata(L, vm);
            if (lua_pcall(L, 3, 1, 0) != LUA_OK) {
                sqlite3_finalize(vm);
                return lua_error(L);
            }
            const bool abort = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != 0;
            lua_pop(L, 1);
            if (db->handle == nullptr) {  // the callback closed the database
                step = SQLITE_MISUSE;
                break;
            }
            if (abort) {
                step = SQLITE_ABORT;
                break;
            }
        }
        sqlite3_finalize(vm);
        rc = step == SQLITE_DONE ? SQLITE_OK : step;
    }
    lua_pushinteger(L, rc);
    return 1;
}

}  // namespace

void registerDbMethods(lua_State* L) {
    static const luaL_Reg kMethods[] = {
        {"close", dbClose},
        {"isopen", dbIsOpen},
        {"errcode", dbErrcode},
        {"errmsg", dbErrmsg},
        {"changes", dbChanges},
        {"total_changes", dbTotalChanges},
        {"last_insert_rowid", dbLastInsertRowid},
        {"busy_timeout", dbBusyTimeout},
        {"interrupt", dbInterrupt},
        {"exec", dbExec},
        {"prepare", dbPrepare},
        {"rows", dbRows},
        {"nrows", dbNrows},
        {"urows", dbUrows},
        {"__gc", dbGc},
        {"__tostring", dbToString},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, kMethods, 0);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace lsqlite3
