// The "pb.io" module: binary whole-file reads and writes for tools. read([path]) returns a file's (or
// standard input's) bytes; write(...) writes to standard output; dump(path, ...) replaces a file. All
// return nil and a message on failure. dump writes a temporary file beside the target and renames it
// over, so a crash never leaves a half-written file.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "lua/modules/pb/LuaInterop.h"
#include "lua/modules/pb/lpb.h"

namespace pb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

int failure(lua_State* L, const char* what, int err) {
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", what, std::strerror(err));
    return 2;
}

std::string_view dataArg(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TNUMBER) {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return std::string_view(s, n);
    }
    return checkBytes(L, i);
}

// Writes arguments `first`..top to `f`; false with errno set on failure.
bool writeArgs(lua_State* L, std::FILE* f, int first) {
    const int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) {
        const std::string_view s = dataArg(L, i);
        if (!s.empty() && std::fwrite(s.data(), 1, s.size(), f) != s.size()) return false;
    }
    return std::fflush(f) == 0;
}

int ioRead(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* f = stdin;
    if (path != nullptr) {
        owned.reset(std::fopen(path, "rb"));
        if (!owned) return failure(L, path, errno);
        f = owned.get();
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (;;) {
        char* p = luaL_prepbuffer(&b);
        const size_t n = std::fread(p, 1, LUAL_BUFFERSIZE, f);
        luaL_addsize(&b, n);
        if (n < LUAL_BUFFERSIZE) break;
    }
    if (std::ferror(f)) return failure(L, path != nullptr ? path : "stdin", errno);
    luaL_pushresult(&b);
    return 1;
}

int ioWrite(lua_State* L) {
    for (int i = 1; i <= lua_gettop(L); ++i) dataArg(L, i);  // check every argument before writing any
    if (!writeArgs(L, stdout, 1)) return failure(L, "stdout", errno);
    lua_pushboolean(L, 1);
    return 1;
}

int ioDump(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    for (int i = 2; i <= lua_gettop(L); ++i) dataArg(L, i);
    std::string tmp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return failure(L, path, errno);
    fchmod(fd, 0644);
    bool ok = false;
    int err = 0;
    if (std::FILE* f = fdopen(fd, "wb")) {
        std::unique_ptr<std::FILE, FileCloser> file(f);
        ok = writeArgs(L, f, 2) && fsync(fd) == 0;
        err = errno;
        ok = std::fclose(file.release()) == 0 && ok;
    } else {
        err = errno;
        close(fd);
    }
    if (ok && std::rename(tmp.c_str(), path) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        return failure(L, path, err);
    }
    lua_pushboolean(L, 1);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"read", ioRead},
    {"write", ioWrite},
    {"dump", ioDump},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace pb

int luaopen_pb_io(lua_State* L) {
    luaL_newlib(L, pb::kFunctions);
    return 1;
}
