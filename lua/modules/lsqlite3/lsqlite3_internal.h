// Shared by the lsqlite3 sources: the userdata types and the helpers the database, statement,
// callback and backup code all use.
//
// Ownership. A connection (`Connection`) is shared by every database object that wraps it: the one
// that opened it and those made by sqlite3.open_ptr. Each holds one reference; the connection is
// closed when the last is closed or collected. A database keeps an intrusive list of its live
// statements and backups; a statement keeps its database userdata as its user value, so the database
// cannot be collected while a statement is reachable, and closing the database (explicitly or by
// __gc) finalizes every listed statement and clears its back pointer. Either finalizer may run first
// when both become garbage together: Lua frees neither block until all pending finalizers of the
// cycle have run.
//
// Callbacks. SQLite calls user functions, collations, hooks and the authorizer from inside its own C
// frames. Lua is built as C++ (an error is an exception), so no Lua error may leave those frames:
// every callback runs its Lua code under lua_pcall on the state that made the SQLite call (recorded
// by a CallScope around each such call), and does nothing when no call of the same Lua state is under
// way on this OS thread. The Lua functions live in a table that is the database userdata's user value
// (so closures over the database can be collected with it), found from C through a weak registry map
// keyed by the database's `Host`.
#pragma once

#include <sqlite3.h>
#include <lua.hpp>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace lsqlite3 {

struct Stmt;
struct Backup;

// What SQLite's registrations point at. Outlives its database object when a function or collation
// stays registered on a connection still shared by other database objects; `alive` is false once the
// database object is closed. Counted because SQLite may drop its references from any thread.
struct Connection;

struct Host {
    lua_State* mainThread = nullptr;  // identifies the Lua state that owns the callbacks
    Connection* conn = nullptr;       // the database object's connection, while alive
    std::atomic<bool> alive{true};
    std::atomic<int> refs{1};
};

void retainHost(Host* host);
void releaseHost(Host* host);

// Hooks a connection can have, each installed by at most one database object.
enum HookKind { kCommitHook, kRollbackHook, kUpdateHook, kAuthorizer, kHookKinds };

// One SQLite connection and the database objects sharing it.
struct Connection {
    sqlite3* handle = nullptr;
    int refs = 0;                      // guarded by the registry's mutex
    Host* hookOwner[kHookKinds] = {};  // guarded by the registry's mutex
    std::atomic<int> hooksRunning{0};  // hook, authorizer or collation callbacks under way
};

struct Db {
    sqlite3* handle = nullptr;  // null once closed
    Connection* conn = nullptr;
    Host* host = nullptr;
    Stmt* stmts = nullptr;          // live statements prepared through this object
    Backup* backupsInto = nullptr;  // live backups writing into this object's connection
    Backup* backupsFrom = nullptr;  // live backups reading from it
    int running = 0;                // SQLite calls through this object under way (they may call back)
};

struct Stmt {
    sqlite3_stmt* vm = nullptr;  // null once finalized
    Db* db = nullptr;
    Stmt* prev = nullptr;
    Stmt* next = nullptr;
    bool finalizeAtEnd = false;  // made by db:rows/nrows/urows: finalized when its iteration ends
    bool running = false;        // inside sqlite3_step: may not be stepped, reset or finalized
};

struct Backup {
    sqlite3_backup* handle = nullptr;  // null once finished
    Db* dst = nullptr;
    Db* src = nullptr;
    Backup* nextInDst = nullptr;
    Backup* nextInSrc = nullptr;
};

inline constexpr const char* kDbMeta = "lsqlite3.database";
inline constexpr const char* kStmtMeta = "lsqlite3.statement";
inline constexpr const char* kContextMeta = "lsqlite3.context";
inline constexpr const char* kBackupMeta = "lsqlite3.backup";

enum class RowShape { Array, Named, Unpacked };

// Marks an SQLite call made by `L` through `db` (and `stmt`) for the callbacks it may run: they run
// their Lua code on `L`, and the database cannot be closed (nor the statement finalized) meanwhile.
class CallScope {
public:
    CallScope(lua_State* L, Db* db, Stmt* stmt = nullptr);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    lua_State* L_;
    lua_State* main_;
    const CallScope* prev_;
    Db* db_;
    Stmt* stmt_;
    friend lua_State* callingState(const Host* host);
};

// The state whose SQLite call is under way on this thread, when it belongs to `host`'s Lua state;
// null otherwise (the callback must then do nothing).
lua_State* callingState(const Host* host);

// Userdata accessors: the check* forms raise on a closed object (and on one whose connection is
// inside one of its own hooks), the raw forms accept it.
Db* rawDb(lua_State* L, int idx);
Db* liveDb(lua_State* L, int idx);  // open, but maybe inside its own hook: for reading state only
Db* checkDb(lua_State* L, int idx);
Stmt* rawStmt(lua_State* L, int idx);
Stmt* checkStmt(lua_State* L, int idx);

// Pushes a new database userdata and opens `name` into it. Returns the SQLite result; on failure the
// userdata is left closed, the handle (if SQLite made one) in `failed` for the error message.
int openDb(lua_State* L, const char* name, int flags, sqlite3** failed);

// Pushes a new database userdata sharing the connection `handle` if it is one of ours and open;
// pushes nothing and returns false otherwise.
bool openShared(lua_State* L, sqlite3* handle);

// Closes the database object: finishes its backups, finalizes its statements, removes the hooks it
// installed and drops its reference to the connection. Safe to call on a closed database. Returns
// the SQLite result of closing the connection (OK when others still share it).
int closeDb(lua_State* L, Db* db);

// Creates the registry's map from hosts to their callback tables (once per Lua state).
void initRegistry(lua_State* L);

// Pushes the table holding the Lua callbacks of `host` (the database's user value), or nil.
void pushCallbacks(lua_State* L, const Host* host);

// Removes the hooks `db` installed on its connection (on close).
void removeHooks(Db* db);

// Guards the connection registry and every Connection's refs and hookOwner.
std::mutex& connectionMutex();

// Pushes a new statement userdata compiled from the first statement of `sql` on the database at
// `dbIdx`. Returns the SQLite result; on failure the pushed statement is closed.
int prepareStmt(lua_State* L, int dbIdx, const char* sql, size_t len);

// Finalizes the statement and unlinks it from its database. Safe to call on a closed statement.
int finalizeStmt(Stmt* s);

// Finishes the backup and unlinks it from both databases. Safe to call on a finished backup.
int finishBackup(Backup* b);

// Pushes column `col` of the current row as a Lua value.
void pushColumn(lua_State* L, sqlite3_stmt* vm, int col);

// Pushes an SQL value (a function argument) as a Lua value.
void pushSqlValue(lua_State* L, sqlite3_value* v);

// Pushes the iterator function for `shape`; its state argument is the statement userdata.
void pushRowIterator(lua_State* L, RowShape shape);

void registerDbMethods(lua_State* L);        // fills the metatable on the stack top
void registerStmtMethods(lua_State* L);      // fills the metatable on the stack top
void registerCallbackMethods(lua_State* L);  // fills the database metatable on the stack top
void registerContextMethods(lua_State* L);   // fills the metatable on the stack top
void registerBackupMethods(lua_State* L);    // fills the metatable on the stack top

int backupInit(lua_State* L);  // sqlite3.backup_init

}  // namespace lsqlite3
