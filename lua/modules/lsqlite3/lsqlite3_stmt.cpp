// Layer: lua/modules. Prepared-statement userdata: binding parameters, stepping, reading columns, and
// the row iterators shared with the database's rows/nrows/urows. Values cross as their own types:
// SQLite integers are Lua integers, floats are floats, text and blobs are byte-exact Lua strings.
// Parameters are always bound through sqlite3_bind_*, never spliced into SQL text.
#include <climits>
#include <new>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {

Stmt* rawStmt(lua_State* L, int idx) {
    return static_cast<Stmt*>(luaL_checkudata(L, idx, kStmtMeta));
}

Stmt* checkStmt(lua_State* L, int idx) {
    Stmt* s = rawStmt(L, idx);
    if (s->vm == nullptr) luaL_error(L, "attempt to use closed sqlite statement");
    if (s->running) luaL_error(L, "sqlite statement used while it runs");
    if (s->db->conn->hooksRunning.load(std::memory_order_relaxed) > 0) {
        luaL_error(L, "sqlite database used inside one of its own hooks");
    }
    return s;
}

int prepareStmt(lua_State* L, int dbIdx, const char* sql, size_t len) {
    dbIdx = lua_absindex(L, dbIdx);
    Db* db = rawDb(L, dbIdx);
    if (len > INT_MAX) luaL_error(L, "SQL text too long");
    Stmt* s = new (lua_newuserdata(L, sizeof(Stmt))) Stmt{};
    luaL_setmetatable(L, kStmtMeta);
    lua_pushvalue(L, dbIdx);
    lua_setuservalue(L, -2);  // keeps the database alive while the statement is reachable
    sqlite3_stmt* vm = nullptr;
    int rc;
    {
        CallScope scope(L, db);  // the authorizer runs while the statement compiles
        rc = sqlite3_prepare_v2(db->handle, sql, static_cast<int>(len), &vm, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(vm);
        return rc;
    }
    if (vm == nullptr) return SQLITE_MISUSE;  // the text held no statement
    s->vm = vm;
    s->db = db;
    s->next = db->stmts;
    if (db->stmts != nullptr) db->stmts->prev = s;
    db->stmts = s;
    return SQLITE_OK;
}

int finalizeStmt(Stmt* s) {
    if (s->vm == nullptr) return SQLITE_OK;
    const int rc = sqlite3_finalize(s->vm);
    s->vm = nullptr;
    if (s->prev != nullptr) {
        s->prev->next = s->next;
    } else if (s->db != nullptr) {
        s->db->stmts = s->next;
    }
    if (s->next != nullptr) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    s->db = nullptr;
    return rc;
}

void pushSqlValue(lua_State* L, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            lua_pushinteger(L, sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            lua_pushnumber(L, sqlite3_value_double(v));
            break;
        case SQLITE_TEXT:
            lua_pushlstring(L, reinterpret_cast<const char*>(sqlite3_value_text(v)),
                            static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        case SQLITE_BLOB: {
            const void* blob = sqlite3_value_blob(v);
            const auto n = static_cast<size_t>(sqlite3_value_bytes(v));
            lua_pushlstring(L, blob != nullptr ? static_cast<const char*>(blob) : "", n);
            break;
        }
        default:
            lua_pushnil(L);
            break;
    }
}

void pushColumn(lua_State* L, sqlite3_stmt* vm, int col) {
    switch (sqlite3_column_type(vm, col)) {
        case SQLITE_INTEGER:
            lua_pushinteger(L, sqlite3_column_int64(vm, col));
            break;
        case SQLITE_FLOAT:
            lua_pushnumber(L, sqlite3_column_double(vm, col));
            break;
        case SQLITE_TEXT:
            lua_pushlstring(L, reinterpret_cast<const char*>(sqlite3_column_text(vm, col)),
                            static_cast<size_t>(sqlite3_column_bytes(vm, col)));
            break;
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(vm, col);
            const auto n = static_cast<size_t>(sqlite3_column_bytes(vm, col));
            lua_pushlstring(L, blob != nullptr ? static_cast<const char*>(blob) : "", n);
            break;
        }
        default:
            lua_pushnil(L);
            break;
    }
}

namespace {

// Binds the Lua value at `idx` to parameter `param`; returns the SQLite result.
int bindValue(lua_State* L, sqlite3_stmt* vm, int param, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return sqlite3_bind_null(vm, param);
        case LUA_TBOOLEAN:
            return sqlite3_bind_int(vm, param, lua_toboolean(L, idx) ? 1 : 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return sqlite3_bind_int64(vm, param, lua_tointeger(L, idx));
            return sqlite3_bind_double(vm, param, lua_tonumber(L, idx));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            return sqlite3_bind_text64(vm, param, s, len, SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        default:
            return luaL_error(L, "cannot bind a %s value to parameter %d", luaL_typename(L, idx), param);
    }
}

int checkParam(lua_State* L, int arg) {
    const lua_Integer n = luaL_checkinteger(L, arg);
    return n < 0 ? 0 : (n > INT_MAX ? INT_MAX : static_cast<int>(n));  // SQLite answers RANGE
}

int pushRc(lua_State* L, int rc) {
    lua_pushinteger(L, rc);
    return 1;
}

int stmtBind(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    return pushRc(L, bindValue(L, s->vm, checkParam(L, 2), 3));
}

int stmtBindBlob(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    const int param = checkParam(L, 2);
    size_t len = 0;
    const char* blob = luaL_checklstring(L, 3, &len);
    return pushRc(L, sqlite3_bind_blob64(s->vm, param, blob, len, SQLITE_TRANSIENT));
}

int stmtBindValues(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    const int given = lua_gettop(L) - 1;
    const int wanted = sqlite3_bind_parameter_count(s->vm);
    if (given != wanted) {
        return luaL_error(L, "incorrect number of parameters to bind (%d given, %d to bind)", given, wanted);
    }
    for (int i = 1; i <= wanted; ++i) {
        const int rc = bindValue(L, s->vm, i, i + 1);
        if (rc != SQLITE_OK) return pushRc(L, rc);
    }
    return pushRc(L, SQLITE_OK);
}

// Named parameters (:name, $name, @name) take the table's field of that name; anonymous and
// numbered ones (?, ?NNN) take the integer key equal to their index.
int stmtBindNames(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = sqlite3_bind_parameter_count(s->vm);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(s->vm, i);
        if (name != nullptr && name[0] != '?') {
            lua_getfield(L, 2, name + 1);
        } else {
            lua_geti(L, 2, i);
        }
        const int rc = bindValue(L, s->vm, i, -1);
        lua_pop(L, 1);
        if (rc != SQLITE_OK) return pushRc(L, rc);
    }
    return pushRc(L, SQLITE_OK);
}

int stmtBindParameterCount(lua_State* L) {
    return pushRc(L, sqlite3_bind_parameter_count(checkStmt(L, 1)->vm));
}

int stmtBindParameterName(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    lua_pushstring(L, sqlite3_bind_parameter_name(s->vm, checkParam(L, 2)));  // nil when unnamed
    return 1;
}

// Steps the statement with its callbacks allowed to run on L.
int stepStmt(lua_State* L, Stmt* s) {
    CallScope scope(L, s->db, s);
    return sqlite3_step(s->vm);
}

int stmtStep(lua_State* L) {
    return pushRc(L, stepStmt(L, checkStmt(L, 1)));
}
int stmtReset(lua_State* L) {
    Stmt* s = checkStmt(L, 1);
    CallScope scope(L, s->db, s);
    return pushRc(L, sqlite3_reset(s->vm));
}
int stmtFinalize(lua_State* L) {
    Stmt* s = rawStmt(L, 1);
    if (s->vm == nullptr) return pushRc(L, SQLITE_OK);
    checkStmt(L, 1);
    CallScope scope(L, s->db);
    return pushRc(L, finalizeStmt(s));
}
int stmtColumns(lua_State* L) {
    return pushRc(L, sqlite3_column_count(checkStmt(L, 1)->vm));
}

int stmtIsOpen(lua_State* L) {
    lua_pushboolean(L, rawStmt(L, 1)->vm != nullptr);
    return 1;
}

int stmtLastInsertRowid(lua_State* L) {
    lua_pushinteger(L, sqlite3_last_insert_rowid(sqlite3_db_handle(checkStmt(L, 1)->vm)));
    return 1;
}

// Column numbers of get_value are 0-based, as in the library.
int stmtGetValue(lua_State* L) {
    sqlite3_stmt* vm = checkStmt(L, 1)->vm;
    const lua_Integer col = luaL_checkinteger(L, 2);
    luaL_argcheck(L, col >= 0 && col < sqlite3_column_count(vm), 2, "column index out of range");
    pushColumn(L, vm, static_cast<int>(col));
    return 1;
}

enum class Part { Value, Name, Type };

void pushPart(lua_State* L, sqlite3_stmt* vm, int col, Part part) {
    switch (part) {
        case Part::Value:
            pushColumn(L, vm, col);
            break;
        case Part::Name:
            lua_pushstring(L, sqlite3_column_name(vm, col));
            break;
        case Part::Type:
            lua_pushstring(L, sqlite3_column_decltype(vm, col));
            break;  // nil for expressions
    }
}

// Values exist only while the statement stands on a row; names and types always.
int partCount(sqlite3_stmt* vm, Part part) {
    return part == Part::Value ? sqlite3_data_count(vm) : sqlite3_column_count(vm);
}

void pushArray(lua_State* L, sqlite3_stmt* vm, Part part) {
    const int n = partCount(vm, part);
    lua_createtable(L, n, 0);
    for (int i = 0; i < n; ++i) {
        pushPart(L, vm, i, part);
        lua_rawseti(L, -2, i + 1);
    }
}

void pushNamed(lua_State* L, sqlite3_stmt* vm, Part part) {
    const int n = partCount(vm, part);
    lua_createtable(L, 0, n);
    for (int i = 0; i < n; ++i) {
        lua_pushstring(L, sqlite3_column_name(vm, i));
        pushPart(L, vm, i, part);
        lua_rawset(L, -3);
    }
}

int pushUnpacked(lua_State* L, sqlite3_stmt* vm, Part part) {
    const int n = partCount(vm, part);
    luaL_checkstack(L, n, "too many columns");
    for (int i = 0; i < n; ++i) pushPart(L, vm, i, part);
    return n;
}

// Column numbers of get_name and get_type are 0-based too.
int checkColumn(lua_State* L, sqlite3_stmt* vm, int arg) {
    const lua_Integer col = luaL_checkinteger(L, arg);
    luaL_argcheck(L, col >= 0 && col < sqlite3_column_count(vm), arg, "column index out of range");
    return static_cast<int>(col);
}

int stmtGetName(lua_State* L) {
    sqlite3_stmt* vm = checkStmt(L, 1)->vm;
    lua_pushstring(L, sqlite3_column_name(vm, checkColumn(L, vm, 2)));
    return 1;
}

int stmtGetType(lua_State* L) {
    sqlite3_stmt* vm = checkStmt(L, 1)->vm;
    lua_pushstring(L, sqlite3_column_decltype(vm, checkColumn(L, vm, 2)));  // nil for expressions
    return 1;
}

int stmtGetValues(lua_State* L) {
    return pushArray(L, checkStmt(L, 1)->vm, Part::Value), 1;
}
int stmtGetNames(lua_State* L) {
    return pushArray(L, checkStmt(L, 1)->vm, Part::Name), 1;
}
int stmtGetTypes(lua_State* L) {
    return pushArray(L, checkStmt(L, 1)->vm, Part::Type), 1;
}
int stmtGetNamedValues(lua_State* L) {
    return pushNamed(L, checkStmt(L, 1)->vm, Part::Value), 1;
}
int stmtGetNamedTypes(lua_State* L) {
    return pushNamed(L, checkStmt(L, 1)->vm, Part::Type), 1;
}
int stmtGetUvalues(lua_State* L) {
    return pushUnpacked(L, checkStmt(L, 1)->vm, Part::Value);
}
int stmtGetUnames(lua_State* L) {
    return pushUnpacked(L, checkStmt(L, 1)->vm, Part::Name);
}
int stmtGetUtypes(lua_State* L) {
    return pushUnpacked(L, checkStmt(L, 1)->vm, Part::Type);
}

// One iterator step: the next row in `shape`, or nothing at the end. At the end (or on an error) a
// statement made by db:rows & co. is finalized; one the script prepared is reset for reuse, its
// bindings kept.
int iterate(lua_State* L, RowShape shape) {
    Stmt* s = checkStmt(L, 1);
    sqlite3_stmt* vm = s->vm;
    const int rc = stepStmt(L, s);
    if (rc == SQLITE_ROW) {
        switch (shape) {
            case RowShape::Array:
                pushArray(L, vm, Part::Value);
                return 1;
            case RowShape::Named:
                pushNamed(L, vm, Part::Value);
                return 1;
            case RowShape::Unpacked:
                return pushUnpacked(L, vm, Part::Value);
        }
        return 0;
    }
    if (rc != SQLITE_DONE) lua_pushstring(L, sqlite3_errmsg(sqlite3_db_handle(vm)));
    {
        CallScope scope(L, s->db);
        if (s->finalizeAtEnd) {
            finalizeStmt(s);
        } else {
            sqlite3_reset(vm);
        }
    }
    if (rc != SQLITE_DONE) return lua_error(L);
    return 0;
}

int iterRows(lua_State* L) {
    return iterate(L, RowShape::Array);
}
int iterNrows(lua_State* L) {
    return iterate(L, RowShape::Named);
}
int iterUrows(lua_State* L) {
    return iterate(L, RowShape::Unpacked);
}

int stmtIterate(lua_State* L, RowShape shape) {
    checkStmt(L, 1);
    lua_settop(L, 1);
    pushRowIterator(L, shape);
    lua_insert(L, 1);
    return 2;
}

int stmtRows(lua_State* L) {
    return stmtIterate(L, RowShape::Array);
}
int stmtNrows(lua_State* L) {
    return stmtIterate(L, RowShape::Named);
}
int stmtUrows(lua_State* L) {
    return stmtIterate(L, RowShape::Unpacked);
}

int stmtGc(lua_State* L) {
    Stmt* s = rawStmt(L, 1);
    if (s->vm == nullptr) return 0;
    CallScope scope(L, s->db);  // an aggregate left half-way gets its final call here
    finalizeStmt(s);
    return 0;
}

int stmtToString(lua_State* L) {
    Stmt* s = rawStmt(L, 1);
    if (s->vm == nullptr) {
        lua_pushliteral(L, "sqlite virtual machine (closed)");
    } else {
        lua_pushfstring(L, "sqlite virtual machine (%p)", static_cast<void*>(s));
    }
    return 1;
}

}  // namespace

void pushRowIterator(lua_State* L, RowShape shape) {
    switch (shape) {
        case RowShape::Array:
            lua_pushcfunction(L, iterRows);
            break;
        case RowShape::Named:
            lua_pushcfunction(L, iterNrows);
            break;
        case RowShape::Unpacked:
            lua_pushcfunction(L, iterUrows);
            break;
    }
}

void registerStmtMethods(lua_State* L) {
    static const luaL_Reg kMethods[] = {
        {"bind", stmtBind},
        {"bind_blob", stmtBindBlob},
        {"bind_values", stmtBindValues},
        {"bind_names", stmtBindNames},
        {"bind_parameter_count", stmtBindParameterCount},
        {"bind_parameter_name", stmtBindParameterName},
        {"step", stmtStep},
        {"reset", stmtReset},
        {"finalize", stmtFinalize},
        {"columns", stmtColumns},
        {"isopen", stmtIsOpen},
        {"last_insert_rowid", stmtLastInsertRowid},
        {"get_value", stmtGetValue},
        {"get_values", stmtGetValues},
        {"get_named_values", stmtGetNamedValues},
        {"get_names", stmtGetNames},
        {"get_unames", stmtGetUnames},
        {"get_uvalues", stmtGetUvalues},
        {"get_named_types", stmtGetNamedTypes},
        {"get_types", stmtGetTypes},
        {"get_utypes", stmtGetUtypes},
        {"get_name", stmtGetName},
        {"get_type", stmtGetType},
        {"idata", stmtGetValues},
        {"inames", stmtGetNames},
        {"itypes", stmtGetTypes},
        {"data", stmtGetNamedValues},
        {"type", stmtGetNamedTypes},
        {"rows", stmtRows},
        {"nrows", stmtNrows},
        {"urows", stmtUrows},
        {"__gc", stmtGc},
        {"__tostring", stmtToString},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, kMethods, 0);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace lsqlite3
