// Shared by the lsqlite3 sources: the two userdata types and the helpers the database and statement
// methods both use. A database keeps an intrusive list of its live statements; a statement keeps its
// database userdata as its user value, so the database cannot be collected while a statement is
// reachable, and closing the database (explicitly or by __gc) finalizes every listed statement and
// clears its back pointer. Either finalizer may run first when both become garbage together: Lua frees
// neither block until all pending finalizers of the cycle have run.
#pragma once

#include <sqlite3.h>
#include <lua.hpp>

#include <cstddef>

namespace lsqlite3 {

struct Stmt;

struct Db {
    sqlite3* handle = nullptr;  // null once closed
    Stmt* stmts = nullptr;      // live statements prepared on this database
};

struct Stmt {
    sqlite3_stmt* vm = nullptr;  // null once finalized
    Db* db = nullptr;
    Stmt* prev = nullptr;
    Stmt* next = nullptr;
    bool finalizeAtEnd = false;  // made by db:rows/nrows/urows: finalized when its iteration ends
};

inline constexpr const char* kDbMeta = "lsqlite3.database";
inline constexpr const char* kStmtMeta = "lsqlite3.statement";

enum class RowShape { Array, Named, Unpacked };

// Userdata accessors: the check* forms raise on a closed object, the raw forms accept it.
Db* rawDb(lua_State* L, int idx);
Db* checkDb(lua_State* L, int idx);
Stmt* rawStmt(lua_State* L, int idx);
Stmt* checkStmt(lua_State* L, int idx);

// Pushes a new database userdata and opens `name` into it. Returns the SQLite result; on failure the
// userdata is left closed.
int openDb(lua_State* L, const char* name, int flags);

// Closes the database after finalizing its live statements. Safe to call on a closed database.
int closeDb(Db* db);

// Pushes a new statement userdata compiled from the first statement of `sql` on the database at
// `dbIdx`. Returns the SQLite result; on failure the pushed statement is closed.
int prepareStmt(lua_State* L, int dbIdx, const char* sql, size_t len);

// Finalizes the statement and unlinks it from its database. Safe to call on a closed statement.
int finalizeStmt(Stmt* s);

// Pushes column `col` of the current row as a Lua value.
void pushColumn(lua_State* L, sqlite3_stmt* vm, int col);

// Pushes the iterator function for `shape`; its state argument is the statement userdata.
void pushRowIterator(lua_State* L, RowShape shape);

void registerDbMethods(lua_State* L);    // fills the metatable on the stack top
void registerStmtMethods(lua_State* L);  // fills the metatable on the stack top

}  // namespace lsqlite3
