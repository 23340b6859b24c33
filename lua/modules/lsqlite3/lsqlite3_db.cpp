// Layer: lua/modules. Database userdata: opening, sharing and closing connections, and the methods
// that run SQL on them. exec steps its statements itself instead of going through sqlite3_exec, so
// its row callback never runs beneath SQLite's C frames: the callback is called under lua_pcall, the
// statement is finalized, and only then is the script's error raised again.
#include <climits>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {

namespace {

// Connections opened by this module in any Lua state of the process, for sqlite3.open_ptr.
struct ConnectionRegistry {
    std::mutex mutex;
    std::unordered_map<sqlite3*, Connection*> open;
};

ConnectionRegistry& registry() {
    static ConnectionRegistry r;
    return r;
}

thread_local const CallScope* tlsTop = nullptr;

const char kCallbacksKey = 0;  // registry: weak map from Host pointers to callback tables

lua_State* mainThreadOf(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main;
}

// Pushes a closed database userdata with its callback table and host.
Db* newDb(lua_State* L) {
    Db* db = new (lua_newuserdata(L, sizeof(Db))) Db{};
    luaL_setmetatable(L, kDbMeta);  // from here on __gc releases what follows
    lua_newtable(L);
    db->host = new Host;
    db->host->mainThread = mainThreadOf(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallbacksKey);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, db->host);
    lua_pop(L, 1);
    lua_setuservalue(L, -2);
    return db;
}

}  // namespace

void retainHost(Host* host) {
    host->refs.fetch_add(1, std::memory_order_relaxed);
}

void releaseHost(Host* host) {
    if (host->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete host;
}

CallScope::CallScope(lua_State* L, Db* db, Stmt* stmt)
    : L_(L),
      main_(db->host != nullptr ? db->host->mainThread : nullptr),
      prev_(tlsTop),
      db_(db),
      stmt_(stmt) {
    tlsTop = this;
    ++db->running;
    if (stmt != nullptr) stmt->running = true;
}

CallScope::~CallScope() {
    tlsTop = prev_;
    --db_->running;
    if (stmt_ != nullptr) stmt_->running = false;
}

lua_State* callingState(const Host* host) {
    const CallScope* top = tlsTop;
    if (!host->alive.load(std::memory_order_acquire) || top == nullptr || top->main_ == nullptr ||
        top->main_ != host->mainThread) {
        return nullptr;
    }
    return top->L_;
}

void initRegistry(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallbacksKey) == LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCallbacksKey);
}

void pushCallbacks(lua_State* L, const Host* host) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallbacksKey) != LUA_TTABLE) return;  // nil pushed
    lua_rawgetp(L, -1, host);
    lua_remove(L, -2);
}

Db* rawDb(lua_State* L, int idx) {
    return static_cast<Db*>(luaL_checkudata(L, idx, kDbMeta));
}

Db* liveDb(lua_State* L, int idx) {
    Db* db = rawDb(L, idx);
    if (db->handle == nullptr) luaL_error(L, "attempt to use closed sqlite database");
    return db;
}

Db* checkDb(lua_State* L, int idx) {
    Db* db = liveDb(L, idx);
    if (db->conn->hooksRunning.load(std::memory_order_relaxed) > 0) {
        luaL_error(L, "sqlite database used inside one of its own hooks");
    }
    return db;
}

namespace {

struct HandleCloser {
    void operator()(sqlite3* h) const { sqlite3_close_v2(h); }
};

// Makes `db` (closed) hold the open connection `h`, registered for sharing.
void attach(Db* db, sqlite3* h) {
    auto* conn = new Connection;
    conn->handle = h;
    conn->refs = 1;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().open[h] = conn;
    }
    db->conn = conn;
    db->handle = h;
    db->host->conn = conn;
}

}  // namespace

int openDb(lua_State* L, const char* name, int flags, sqlite3** failed) {
    Db* db = newDb(L);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(name, &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        *failed = h;
        return rc;
    }
    std::unique_ptr<sqlite3, HandleCloser> guard(h);
    attach(db, h);
    guard.release();
    return SQLITE_OK;
}

bool openShared(lua_State* L, sqlite3* handle) {
    Db* db = newDb(L);
    std::lock_guard<std::mutex> lock(registry().mutex);
    const auto it = registry().open.find(handle);
    if (it == registry().open.end()) {
        lua_pop(L, 1);  // collected later; holds no connection
        return false;
    }
    ++it->second->refs;
    db->conn = it->second;
    db->handle = handle;
    db->host->conn = it->second;
    return true;
}

int closeDb(lua_State* L, Db* db) {
    while (db->backupsInto != nullptr) finishBackup(db->backupsInto);
    while (db->backupsFrom != nullptr) finishBackup(db->backupsFrom);
    while (db->stmts != nullptr) finalizeStmt(db->stmts);
    if (db->handle != nullptr) removeHooks(db);
    if (Host* host = db->host) {
        db->host = nullptr;
        host->alive.store(false, std::memory_order_release);
        if (L != nullptr && lua_checkstack(L, 3)) {
            if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallbacksKey) == LUA_TTABLE) {
                lua_pushnil(L);
                lua_rawsetp(L, -2, host);
            }
            lua_pop(L, 1);
        }
        releaseHost(host);  // functions and collations still registered keep it until dropped
    }
    if (db->handle == nullptr) return SQLITE_OK;
    sqlite3* h = db->handle;
    Connection* conn = db->conn;
    db->handle = nullptr;
    db->conn = nullptr;
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        last = --conn->refs == 0;
        if (last) registry().open.erase(h);
    }
    if (!last) return SQLITE_OK;
    // close_v2: a statement still running inside exec keeps a zombie connection until it is finalized.
    const int rc = sqlite3_close_v2(h);
    delete conn;
    return rc;
}

std::mutex& connectionMutex() {
    return registry().mutex;
}

namespace {

int dbClose(lua_State* L) {
    Db* db = rawDb(L, 1);
    if (db->handle != nullptr) {
        if (db->running > 0) return luaL_error(L, "cannot close a sqlite database while it runs a statement");
        checkDb(L, 1);
    }
    CallScope scope(L, db);  // finalizing its statements may still call back
    lua_pushinteger(L, closeDb(L, db));
    return 1;
}

int dbGc(lua_State* L) {
    Db* db = rawDb(L, 1);
    CallScope scope(L, db);
    closeDb(L, db);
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
    lua_pushinteger(L, sqlite3_errcode(liveDb(L, 1)->handle));
    return 1;
}

int dbErrmsg(lua_State* L) {
    lua_pushstring(L, sqlite3_errmsg(liveDb(L, 1)->handle));
    return 1;
}

int dbChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_changes64(liveDb(L, 1)->handle));
    return 1;
}

int dbTotalChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_total_changes64(liveDb(L, 1)->handle));
    return 1;
}

int dbLastInsertRowid(lua_State* L) {
    lua_pushinteger(L, sqlite3_last_insert_rowid(liveDb(L, 1)->handle));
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
    sqlite3_interrupt(liveDb(L, 1)->handle);
    return 0;
}

// db:db_filename(name) -> file name, "" for a temporary or in-memory database, nothing when no
// database of that name is attached.
int dbFilename(lua_State* L) {
    Db* db = liveDb(L, 1);
    const char* file = sqlite3_db_filename(db->handle, luaL_checkstring(L, 2));
    if (file == nullptr) return 0;
    lua_pushstring(L, file);
    return 1;
}

// db:get_ptr() -> light userdata naming the connection, for sqlite3.open_ptr.
int dbGetPtr(lua_State* L) {
    lua_pushlightuserdata(L, liveDb(L, 1)->handle);
    return 1;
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
        {
            CallScope scope(L, db);
            rc = sqlite3_prepare_v2(db->handle, tail, static_cast<int>(end - tail), &vm, &next);
        }
        if (rc != SQLITE_OK) break;
        if (vm == nullptr) {  // only blanks or comments were left
            if (next == nullptr || next <= tail) break;
            tail = next;
            continue;
        }
        tail = next;
        int step;
        for (;;) {
            {
                CallScope scope(L, db);
                step = sqlite3_step(vm);
            }
            if (step != SQLITE_ROW) break;
            if (!hasCallback) continue;
            lua_pushcfunction(L, execCallRow);
            lua_pushvalue(L, 3);
            lua_pushvalue(L, 4);
            lua_pushlightuserdata(L, vm);
            if (lua_pcall(L, 3, 1, 0) != LUA_OK) {
                {
                    CallScope scope(L, db);
                    sqlite3_finalize(vm);
                }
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
        {
            CallScope scope(L, db);
            sqlite3_finalize(vm);
        }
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
        {"execute", dbExec},
        {"error_code", dbErrcode},
        {"error_message", dbErrmsg},
        {"db_filename", dbFilename},
        {"get_ptr", dbGetPtr},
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
