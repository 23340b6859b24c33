// Layer: lua/modules. Lua code that SQLite calls: user functions and aggregates (with the callback
// context they receive), collations, the commit, rollback and update hooks and the authorizer.
//
// Every entry point SQLite calls is noexcept and runs its Lua part through one lua_pcall on the state
// whose SQLite call is under way (see CallScope), so no Lua error unwinds through SQLite's frames.
// Before that call nothing allocates (lua_checkstack is itself protected), and afterwards only the
// stack is reset. What a failing callback gives: a user function or aggregate makes the statement
// fail with the Lua message as the SQL error; a collation compares equal; the commit hook lets the
// commit proceed; the update and rollback hooks are ignored; the authorizer denies the action. The
// same holds when the callback cannot run at all (no call of its Lua state under way on this thread,
// or its database object closed).
//
// Hooks, collations and the authorizer must not touch their connection while SQLite is inside them;
// the connection counts them in `hooksRunning`, and the database and statement methods that would
// use it raise meanwhile. User functions may run SQL on their own connection.
#include <cctype>
#include <cstdint>
#include <string>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {
namespace {

// A function, aggregate or collation registered on a connection: SQLite owns it and destroys it
// when the registration is replaced or the connection closes. Its Lua side is the entry `key` of its
// database object's callback table: {func, udata} for a function, {step, final, udata} for an
// aggregate, the function itself for a collation.
struct Registration {
    Host* host = nullptr;
    std::string key;
};

void destroyRegistration(void* p) noexcept {
    auto* reg = static_cast<Registration*>(p);
    releaseHost(reg->host);
    delete reg;
}

// One run of Lua code on behalf of a callback. ready() is false when the code may not run here.
class Invocation {
public:
    explicit Invocation(const Host* host) noexcept : L_(callingState(host)) {
        if (L_ != nullptr && lua_checkstack(L_, 4) == 0) L_ = nullptr;
        if (L_ != nullptr) base_ = lua_gettop(L_);
    }
    ~Invocation() {
        if (L_ != nullptr) lua_settop(L_, base_);
    }
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    bool ready() const { return L_ != nullptr; }

    // Calls fn(payload) under lua_pcall; true when it returned normally. The stack keeps the error.
    bool run(lua_CFunction fn, void* payload) noexcept {
        lua_pushcfunction(L_, fn);
        lua_pushlightuserdata(L_, payload);
        return lua_pcall(L_, 1, 0, 0) == LUA_OK;
    }

    // The message of the failed run, when the error value is a string (nothing is converted).
    const char* error() const {
        return lua_type(L_, -1) == LUA_TSTRING ? lua_tostring(L_, -1) : "Lua callback failed";
    }

private:
    lua_State* L_;
    int base_ = 0;
};

// Counts a restricted callback on its connection while it runs.
class HookGuard {
public:
    explicit HookGuard(const Host* host) noexcept : conn_(host->conn) {
        if (conn_ != nullptr) conn_->hooksRunning.fetch_add(1, std::memory_order_relaxed);
    }
    ~HookGuard() {
        if (conn_ != nullptr) conn_->hooksRunning.fetch_sub(1, std::memory_order_relaxed);
    }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    Connection* conn_;
};

// ---- user functions, aggregates and their context ----

enum class Phase { Function, Step, Final };

// A call of a user function in progress. Context userdata name their call by pointer and serial;
// a context is usable only while its call is on this thread's chain of calls in progress.
struct FunctionCall {
    Registration* reg;
    sqlite3_context* ctx;
    int argc;
    sqlite3_value** argv;
    Phase phase;
    std::uint64_t serial = 0;
    FunctionCall* prev = nullptr;
};

thread_local FunctionCall* tlsCalls = nullptr;
thread_local std::uint64_t tlsSerial = 0;

// Pushes the call on the chain for its lifetime.
class CallLink {
public:
    explicit CallLink(FunctionCall& call) noexcept : call_(call) {
        call.serial = ++tlsSerial;
        call.prev = tlsCalls;
        tlsCalls = &call;
    }
    ~CallLink() { tlsCalls = call_.prev; }
    CallLink(const CallLink&) = delete;
    CallLink& operator=(const CallLink&) = delete;

private:
    FunctionCall& call_;
};

struct Ctx {
    FunctionCall* call;
    std::uint64_t serial;
};

// Per-group state of an aggregate (SQLite's aggregate context): its address keys the group's data.
struct AggregateState {
    lua_Integer steps;
};

FunctionCall* checkCall(lua_State* L) {
    auto* c = static_cast<Ctx*>(luaL_checkudata(L, 1, kContextMeta));
    for (FunctionCall* call = tlsCalls; call != nullptr; call = call->prev) {
        if (call == c->call && call->serial == c->serial) return call;
    }
    luaL_error(L, "sqlite callback context used after its call returned");
    return nullptr;
}

// Pushes the callback table's entry of the registration, raising when it is gone.
void pushEntry(lua_State* L, const Registration* reg) {
    pushCallbacks(L, reg->host);
    if (!lua_istable(L, -1)) luaL_error(L, "the database object of this function is closed");
    lua_pushlstring(L, reg->key.data(), reg->key.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// The aggregate group's key in the callback table, or null before the group's first step.
void* groupKey(sqlite3_context* ctx, bool create) {
    return sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(AggregateState)) : 0);
}

// (payload: FunctionCall) Calls the Lua function of the call with a fresh context and the arguments.
int runFunction(lua_State* L) {
    auto* call = static_cast<FunctionCall*>(lua_touserdata(L, 1));
    pushEntry(L, call->reg);
    if (!lua_istable(L, -1)) return luaL_error(L, "function is no longer registered");
    const int entry = lua_gettop(L);
    lua_rawgeti(L, entry, call->phase == Phase::Final ? 2 : 1);
    auto* c = static_cast<Ctx*>(lua_newuserdata(L, sizeof(Ctx)));
    *c = Ctx{call, call->serial};
    luaL_setmetatable(L, kContextMeta);
    lua_pushvalue(L, entry);
    lua_setuservalue(L, -2);  // for user_data and the aggregate's data
    luaL_checkstack(L, call->argc, "too many function arguments");
    for (int i = 0; i < call->argc; ++i) pushSqlValue(L, call->argv[i]);
    if (call->phase == Phase::Step) {
        if (auto* state = static_cast<AggregateState*>(groupKey(call->ctx, true))) {
            ++state->steps;
        } else {
            return luaL_error(L, "out of memory");
        }
    }
    lua_call(L, call->argc + 1, 0);
    return 0;
}

// (payload: FunctionCall) Drops the data of a finished aggregate group.
int dropGroupData(lua_State* L) {
    auto* call = static_cast<FunctionCall*>(lua_touserdata(L, 1));
    void* key = groupKey(call->ctx, false);
    if (key == nullptr) return 0;
    pushCallbacks(L, call->reg->host);
    if (!lua_istable(L, -1)) return 0;
    lua_pushnil(L);
    lua_rawsetp(L, -2, key);
    return 0;
}

void invoke(sqlite3_context* ctx, int argc, sqlite3_value** argv, Phase phase) noexcept {
    auto* reg = static_cast<Registration*>(sqlite3_user_data(ctx));
    Invocation inv(reg->host);
    if (!inv.ready()) {
        sqlite3_result_error(ctx, "Lua function called where its Lua state cannot run", -1);
        return;
    }
    FunctionCall call{reg, ctx, argc, argv, phase};
    CallLink link(call);
    if (!inv.run(runFunction, &call)) sqlite3_result_error(ctx, inv.error(), -1);
    if (phase == Phase::Final) inv.run(dropGroupData, &call);
}

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
    invoke(ctx, argc, argv, Phase::Function);
}

void callStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
    invoke(ctx, argc, argv, Phase::Step);
}

void callFinal(sqlite3_context* ctx) noexcept {
    invoke(ctx, 0, nullptr, Phase::Final);
}

std::string lowerName(const char* name, size_t len) {
    std::string out(name, len);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Stores the entry on the stack top as `key` of the database's callback table (pops it).
void storeEntry(lua_State* L, int dbIdx, const std::string& key) {
    lua_getuservalue(L, dbIdx);
    lua_insert(L, -2);
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Registers a function or an aggregate with SQLite; its callback-table entry is on the stack top.
int registerFunction(lua_State* L, Db* db, const char* name, int nargs, bool aggregate) {
    size_t len = 0;
    lua_tolstring(L, 2, &len);
    std::string key = (aggregate ? "a:" : "f:") + lowerName(name, len) + "/" + std::to_string(nargs);
    auto* reg = new Registration{db->host, key};
    retainHost(db->host);
    // On failure SQLite destroys the registration itself.
    const int rc = sqlite3_create_function_v2(
        db->handle, name, nargs, SQLITE_UTF8, reg, aggregate ? nullptr : callFunction,
        aggregate ? callStep : nullptr, aggregate ? callFinal : nullptr, destroyRegistration);
    if (rc != SQLITE_OK) {
        lua_pop(L, 1);
        return luaL_error(L, "%s", sqlite3_errmsg(db->handle));
    }
    storeEntry(L, 1, key);
    lua_pushboolean(L, 1);
    return 1;
}

int checkArgCount(lua_State* L, int arg) {
    const lua_Integer n = luaL_checkinteger(L, arg);
    luaL_argcheck(L, n >= -1 && n <= 127, arg, "number of arguments must be -1 to 127");
    return static_cast<int>(n);
}

// db:create_function(name, nargs, func [, userdata]) -> true
int dbCreateFunction(lua_State* L) {
    Db* db = checkDb(L, 1);
    const char* name = luaL_checkstring(L, 2);
    const int nargs = checkArgCount(L, 3);
    luaL_checktype(L, 4, LUA_TFUNCTION);
    lua_settop(L, 5);
    lua_createtable(L, 2, 0);
    lua_pushvalue(L, 4);
    lua_rawseti(L, -2, 1);
    lua_pushvalue(L, 5);
    lua_rawseti(L, -2, 2);
    return registerFunction(L, db, name, nargs, false);
}

// db:create_aggregate(name, nargs, step, final [, userdata]) -> true
int dbCreateAggregate(lua_State* L) {
    Db* db = checkDb(L, 1);
    const char* name = luaL_checkstring(L, 2);
    const int nargs = checkArgCount(L, 3);
    luaL_checktype(L, 4, LUA_TFUNCTION);
    luaL_checktype(L, 5, LUA_TFUNCTION);
    lua_settop(L, 6);
    lua_createtable(L, 3, 0);
    for (int i = 1; i <= 3; ++i) {
        lua_pushvalue(L, 3 + i);
        lua_rawseti(L, -2, i);
    }
    return registerFunction(L, db, name, nargs, true);
}

// The context's methods set the call's result or read its data.
sqlite3_context* checkContext(lua_State* L) {
    return checkCall(L)->ctx;
}

int ctxResult(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    switch (lua_type(L, 2)) {
        case LUA_TNUMBER:
            if (lua_isinteger(L, 2)) {
                sqlite3_result_int64(ctx, lua_tointeger(L, 2));
            } else {
                sqlite3_result_double(ctx, lua_tonumber(L, 2));
            }
            break;
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, 2, &len);
            sqlite3_result_text64(ctx, s, len, SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case LUA_TNONE:
        case LUA_TNIL:
            sqlite3_result_null(ctx);
            break;
        default:
            return luaL_argerror(L, 2, "number, string or nil expected");
    }
    return 0;
}

int ctxResultNull(lua_State* L) {
    sqlite3_result_null(checkContext(L));
    return 0;
}

int ctxResultNumber(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    sqlite3_result_double(ctx, static_cast<double>(luaL_checknumber(L, 2)));
    return 0;
}

int ctxResultInt(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    sqlite3_result_int64(ctx, luaL_checkinteger(L, 2));
    return 0;
}

int ctxResultText(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    size_t len = 0;
    const char* s = luaL_checklstring(L, 2, &len);
    sqlite3_result_text64(ctx, s, len, SQLITE_TRANSIENT, SQLITE_UTF8);
    return 0;
}

int ctxResultBlob(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    size_t len = 0;
    const char* s = luaL_checklstring(L, 2, &len);
    sqlite3_result_blob64(ctx, s, len, SQLITE_TRANSIENT);
    return 0;
}

int ctxResultError(lua_State* L) {
    sqlite3_context* ctx = checkContext(L);
    size_t len = 0;
    const char* s = luaL_checklstring(L, 2, &len);
    sqlite3_result_error(ctx, s, len > INT32_MAX ? INT32_MAX : static_cast<int>(len));
    return 0;
}

int ctxUserData(lua_State* L) {
    const FunctionCall* call = checkCall(L);
    lua_getuservalue(L, 1);
    lua_rawgeti(L, -1, call->reg->key[0] == 'a' ? 3 : 2);
    return 1;
}

// Aggregate data and step count belong to the aggregate group; a plain function has neither.
int ctxAggregateCount(lua_State* L) {
    const FunctionCall* call = checkCall(L);
    const auto* state =
        static_cast<AggregateState*>(call->phase == Phase::Function ? nullptr : groupKey(call->ctx, false));
    lua_pushinteger(L, state != nullptr ? state->steps : 0);
    return 1;
}

int ctxGetAggregateData(lua_State* L) {
    const FunctionCall* call = checkCall(L);
    void* key = call->phase == Phase::Function ? nullptr : groupKey(call->ctx, false);
    if (key == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    pushCallbacks(L, call->reg->host);
    if (lua_istable(L, -1)) lua_rawgetp(L, -1, key);
    return 1;
}

int ctxSetAggregateData(lua_State* L) {
    const FunctionCall* call = checkCall(L);
    if (call->phase == Phase::Function) return luaL_error(L, "not an aggregate function context");
    void* key = groupKey(call->ctx, true);
    if (key == nullptr) return luaL_error(L, "out of memory");
    lua_settop(L, 2);
    pushCallbacks(L, call->reg->host);
    if (!lua_istable(L, -1)) return 0;
    lua_pushvalue(L, 2);
    lua_rawsetp(L, -2, key);
    return 0;
}

int ctxToString(lua_State* L) {
    lua_pushfstring(L, "sqlite function context (%p)", lua_touserdata(L, 1));
    return 1;
}

// ---- collations ----

struct CollationCall {
    Registration* reg;
    int n1;
    const void* s1;
    int n2;
    const void* s2;
    int result;
};

// (payload: CollationCall) func(s1, s2): a negative, zero or positive number.
int runCollation(lua_State* L) {
    auto* call = static_cast<CollationCall*>(lua_touserdata(L, 1));
    pushEntry(L, call->reg);
    if (!lua_isfunction(L, -1)) return 0;
    lua_pushlstring(L, static_cast<const char*>(call->s1), static_cast<size_t>(call->n1));
    lua_pushlstring(L, static_cast<const char*>(call->s2), static_cast<size_t>(call->n2));
    lua_call(L, 2, 1);
    int isnum = 0;
    const lua_Number n = lua_tonumberx(L, -1, &isnum);
    call->result = !isnum ? 0 : (n < 0 ? -1 : (n > 0 ? 1 : 0));
    return 0;
}

int compareStrings(void* p, int n1, const void* s1, int n2, const void* s2) noexcept {
    auto* reg = static_cast<Registration*>(p);
    Invocation inv(reg->host);
    if (!inv.ready()) return 0;
    HookGuard guard(reg->host);
    CollationCall call{reg, n1, s1, n2, s2, 0};
    return inv.run(runCollation, &call) ? call.result : 0;
}

// db:create_collation(name, func) -> true; a nil func removes the collation.
int dbCreateCollation(lua_State* L) {
    Db* db = checkDb(L, 1);
    size_t len = 0;
    const char* name = luaL_checklstring(L, 2, &len);
    const bool remove = lua_isnoneornil(L, 3);
    if (!remove) luaL_checktype(L, 3, LUA_TFUNCTION);
    lua_settop(L, 3);
    std::string key = "c:" + lowerName(name, len);
    int rc;
    if (remove) {
        rc = sqlite3_create_collation_v2(db->handle, name, SQLITE_UTF8, nullptr, nullptr, nullptr);
    } else {
        auto* reg = new Registration{db->host, key};
        retainHost(db->host);
        rc = sqlite3_create_collation_v2(db->handle, name, SQLITE_UTF8, reg, compareStrings,
                                         destroyRegistration);
        if (rc != SQLITE_OK) destroyRegistration(reg);  // SQLite destroys it only on success
    }
    if (rc != SQLITE_OK) return luaL_error(L, "%s", sqlite3_errmsg(db->handle));
    lua_pushvalue(L, 3);
    storeEntry(L, 1, key);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- hooks and the authorizer ----

constexpr const char* kHookKeys[kHookKinds] = {"commit_hook", "rollback_hook", "update_hook", "authorizer"};

struct HookCall {
    const Host* host;
    HookKind kind;
    int op;  // update: the operation; authorizer: the action code
    const char* text[4];
    sqlite3_int64 rowid;
    int result;
};

// (payload: HookCall) func(udata, ...) for the hook's entry {func, udata}.
int runHook(lua_State* L) {
    auto* call = static_cast<HookCall*>(lua_touserdata(L, 1));
    pushCallbacks(L, call->host);
    if (!lua_istable(L, -1) || lua_getfield(L, -1, kHookKeys[call->kind]) != LUA_TTABLE) return 0;
    const int entry = lua_gettop(L);
    lua_rawgeti(L, entry, 1);
    lua_rawgeti(L, entry, 2);
    int nargs = 1;
    switch (call->kind) {
        case kUpdateHook:
            lua_pushinteger(L, call->op);
            lua_pushstring(L, call->text[0]);
            lua_pushstring(L, call->text[1]);
            lua_pushinteger(L, call->rowid);
            nargs += 4;
            break;
        case kAuthorizer:
            lua_pushinteger(L, call->op);
            for (const char* text : call->text) lua_pushstring(L, text);  // nil when absent
            nargs += 5;
            break;
        default:
            break;
    }
    lua_call(L, nargs, 1);
    switch (call->kind) {
        case kCommitHook:
            call->result = lua_toboolean(L, -1) ? 1 : 0;  // anything but nil or false rolls back
            break;
        case kAuthorizer: {
            int isnum = 0;
            const lua_Integer code = lua_tointegerx(L, -1, &isnum);
            if (lua_isnil(L, -1)) {
                call->result = SQLITE_OK;
            } else {
                call->result = isnum && (code == SQLITE_OK || code == SQLITE_IGNORE) ? static_cast<int>(code)
                                                                                     : SQLITE_DENY;
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

// Runs the hook; `failed` is the result when it cannot run or raises.
int fireHook(HookCall& call, int failed) noexcept {
    Invocation inv(call.host);
    if (!inv.ready()) return failed;
    HookGuard guard(call.host);
    return inv.run(runHook, &call) ? call.result : failed;
}

int onCommit(void* p) noexcept {
    HookCall call{static_cast<Host*>(p), kCommitHook, 0, {}, 0, 0};
    return fireHook(call, 0);
}

void onRollback(void* p) noexcept {
    HookCall call{static_cast<Host*>(p), kRollbackHook, 0, {}, 0, 0};
    fireHook(call, 0);
}

void onUpdate(void* p, int op, const char* dbName, const char* table, sqlite3_int64 rowid) noexcept {
    HookCall call{static_cast<Host*>(p), kUpdateHook, op, {dbName, table, nullptr, nullptr}, rowid, 0};
    fireHook(call, 0);
}

int onAuthorize(void* p, int action, const char* a1, const char* a2, const char* a3,
                const char* a4) noexcept {
    HookCall call{static_cast<Host*>(p), kAuthorizer, action, {a1, a2, a3, a4}, 0, SQLITE_OK};
    return fireHook(call, SQLITE_DENY);
}

// Points the connection's hook of `kind` at `owner`'s callbacks (null: removes it). Hooks hold no
// reference to their host: the owner removes them before its host can go (removeHooks).
// The caller holds connectionMutex().
void applyHook(Connection* conn, HookKind kind, Host* owner) {
    conn->hookOwner[kind] = owner;
    sqlite3* h = conn->handle;
    const bool remove = owner == nullptr;
    switch (kind) {
        case kCommitHook:
            sqlite3_commit_hook(h, remove ? nullptr : onCommit, owner);
            break;
        case kRollbackHook:
            sqlite3_rollback_hook(h, remove ? nullptr : onRollback, owner);
            break;
        case kUpdateHook:
            sqlite3_update_hook(h, remove ? nullptr : onUpdate, owner);
            break;
        case kAuthorizer:
            sqlite3_set_authorizer(h, remove ? nullptr : onAuthorize, owner);
            break;
        default:
            break;
    }
}

void installHook(Connection* conn, HookKind kind, Host* owner) {
    std::lock_guard<std::mutex> lock(connectionMutex());
    applyHook(conn, kind, owner);
}

// db:commit_hook / rollback_hook / update_hook / set_authorizer (func [, udata]); nil removes.
int setHook(lua_State* L, HookKind kind) {
    Db* db = checkDb(L, 1);
    const bool remove = lua_isnoneornil(L, 2);
    if (!remove) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 3);
    if (remove) {
        lua_pushnil(L);
    } else {
        lua_createtable(L, 2, 0);
        lua_pushvalue(L, 2);
        lua_rawseti(L, -2, 1);
        lua_pushvalue(L, 3);
        lua_rawseti(L, -2, 2);
    }
    storeEntry(L, 1, kHookKeys[kind]);
    installHook(db->conn, kind, remove ? nullptr : db->host);
    return 0;
}

int dbCommitHook(lua_State* L) {
    return setHook(L, kCommitHook);
}
int dbRollbackHook(lua_State* L) {
    return setHook(L, kRollbackHook);
}
int dbUpdateHook(lua_State* L) {
    return setHook(L, kUpdateHook);
}
int dbSetAuthorizer(lua_State* L) {
    return setHook(L, kAuthorizer);
}

}  // namespace

void removeHooks(Db* db) {
    std::lock_guard<std::mutex> lock(connectionMutex());
    for (int kind = 0; kind < kHookKinds; ++kind) {
        if (db->conn->hookOwner[kind] == db->host) applyHook(db->conn, static_cast<HookKind>(kind), nullptr);
    }
}

void registerCallbackMethods(lua_State* L) {
    static const luaL_Reg kMethods[] = {
        {"create_function", dbCreateFunction},   {"create_aggregate", dbCreateAggregate},
        {"create_collation", dbCreateCollation}, {"commit_hook", dbCommitHook},
        {"rollback_hook", dbRollbackHook},       {"update_hook", dbUpdateHook},
        {"set_authorizer", dbSetAuthorizer},     {nullptr, nullptr},
    };
    luaL_setfuncs(L, kMethods, 0);
}

void registerContextMethods(lua_State* L) {
    static const luaL_Reg kMethods[] = {
        {"result", ctxResult},
        {"result_null", ctxResultNull},
        {"result_number", ctxResultNumber},
        {"result_double", ctxResultNumber},
        {"result_int", ctxResultInt},
        {"result_text", ctxResultText},
        {"result_blob", ctxResultBlob},
        {"result_error", ctxResultError},
        {"user_data", ctxUserData},
        {"aggregate_count", ctxAggregateCount},
        {"get_aggregate_data", ctxGetAggregateData},
        {"set_aggregate_data", ctxSetAggregateData},
        {"__tostring", ctxToString},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, kMethods, 0);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace lsqlite3
