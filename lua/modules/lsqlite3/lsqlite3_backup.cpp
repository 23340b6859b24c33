// Layer: lua/modules. Online backups between two open databases. A backup userdata keeps both
// database userdata alive (its user value); closing either database finishes its backups first, so
// a backup never outlives the connections it reads and writes.
#include <climits>
#include <new>

#include "lua/modules/lsqlite3/lsqlite3_internal.h"

namespace lsqlite3 {
namespace {

void unlink(Backup** head, Backup* b, Backup* Backup::*next) {
    for (Backup** p = head; *p != nullptr; p = &((*p)->*next)) {
        if (*p == b) {
            *p = b->*next;
            break;
        }
    }
    b->*next = nullptr;
}

Backup* rawBackup(lua_State* L) {
    return static_cast<Backup*>(luaL_checkudata(L, 1, kBackupMeta));
}

Backup* checkBackup(lua_State* L) {
    Backup* b = rawBackup(L);
    if (b->handle == nullptr) luaL_error(L, "attempt to use finished sqlite backup");
    return b;
}

// backup:step(nPages) -> OK (more to copy), DONE or an error code; a negative count copies all.
int backupStep(lua_State* L) {
    Backup* b = checkBackup(L);
    const lua_Integer n = luaL_optinteger(L, 2, -1);
    const int pages = n < 0 ? -1 : (n > INT_MAX ? INT_MAX : static_cast<int>(n));
    for (Db* db : {b->dst, b->src}) {
        if (db->conn->hooksRunning.load(std::memory_order_relaxed) > 0) {
            return luaL_error(L, "sqlite database used inside one of its own hooks");
        }
    }
    CallScope dst(L, b->dst);
    CallScope src(L, b->src);
    lua_pushinteger(L, sqlite3_backup_step(b->handle, pages));
    return 1;
}

int backupRemaining(lua_State* L) {
    lua_pushinteger(L, sqlite3_backup_remaining(checkBackup(L)->handle));
    return 1;
}

int backupPagecount(lua_State* L) {
    lua_pushinteger(L, sqlite3_backup_pagecount(checkBackup(L)->handle));
    return 1;
}

int backupFinish(lua_State* L) {
    Backup* b = rawBackup(L);
    if (b->handle == nullptr) {
        lua_pushinteger(L, SQLITE_OK);
        return 1;
    }
    CallScope dst(L, b->dst);
    CallScope src(L, b->src);
    lua_pushinteger(L, finishBackup(b));
    return 1;
}

int backupGc(lua_State* L) {
    Backup* b = rawBackup(L);
    if (b->handle == nullptr) return 0;
    CallScope dst(L, b->dst);
    CallScope src(L, b->src);
    finishBackup(b);
    return 0;
}

int backupToString(lua_State* L) {
    Backup* b = rawBackup(L);
    if (b->handle == nullptr) {
        lua_pushliteral(L, "sqlite backup (finished)");
    } else {
        lua_pushfstring(L, "sqlite backup (%p)", static_cast<void*>(b));
    }
    return 1;
}

}  // namespace

int finishBackup(Backup* b) {
    if (b->handle == nullptr) return SQLITE_OK;
    const int rc = sqlite3_backup_finish(b->handle);
    b->handle = nullptr;
    unlink(&b->dst->backupsInto, b, &Backup::nextInDst);
    unlink(&b->src->backupsFrom, b, &Backup::nextInSrc);
    b->dst = b->src = nullptr;
    return rc;
}

// sqlite3.backup_init(target_db, target_name, source_db, source_name) -> backup | nil (the error
// code and message are the target database's).
int backupInit(lua_State* L) {
    Db* dst = checkDb(L, 1);
    const char* dstName = luaL_checkstring(L, 2);
    Db* src = checkDb(L, 3);
    const char* srcName = luaL_checkstring(L, 4);
    auto* b = new (lua_newuserdata(L, sizeof(Backup))) Backup{};
    luaL_setmetatable(L, kBackupMeta);
    lua_createtable(L, 2, 0);
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, 1);
    lua_pushvalue(L, 3);
    lua_rawseti(L, -2, 2);
    lua_setuservalue(L, -2);
    b->handle = sqlite3_backup_init(dst->handle, dstName, src->handle, srcName);
    if (b->handle == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    b->dst = dst;
    b->src = src;
    b->nextInDst = dst->backupsInto;
    dst->backupsInto = b;
    b->nextInSrc = src->backupsFrom;
    src->backupsFrom = b;
    return 1;
}

void registerBackupMethods(lua_State* L) {
    static const luaL_Reg kMethods[] = {
        {"step", backupStep},
        {"remaining", backupRemaining},
        {"pagecount", backupPagecount},
        {"finish", backupFinish},
        {"__gc", backupGc},
        {"__tostring", backupToString},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, kMethods, 0);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace lsqlite3
