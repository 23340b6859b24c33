#include "lua/State.h"

#include <new>

#include "engine/log/Debug.h"
#include "lua/BaseScripts.h"
#include "lua/ByteArray.h"
#include "lua/FileHook.h"
#include "lua/Int64.h"
#include "lua/Objects.h"
#include "lua/StateToken.h"

namespace lua {

namespace {

// An error outside any protected call would abort the process; turn it into a C++ exception for
// the C++ code that made the unprotected call instead.
int Panic(lua_State* L) {
    const char* m = lua_tostring(L, -1);
    throw Exception(std::string("unprotected script error: ") + (m ? m : "(no message)"));
}

std::string ChunkName(std::string_view file) {
    std::string n = "@" + std::string(file);
    if (n.size() < 5 || n.compare(n.size() - 4, 4, ".lua") != 0) n += ".lua";
    return n;
}

// package.searchers[2]: modules come from the file hook, "a.b" read as "a/b".
int SearchFileHook(lua_State* L) {
    return Protect(L, [L] {
        std::string file = luaL_checkstring(L, 1);
        for (char& c : file)
            if (c == '.') c = '/';
        auto bytes = FileHook::Current()->ReadFile(file);
        if (!bytes) {
            lua_pushfstring(L, "\n\tno file '%s' in the script loader", file.c_str());
            return 1;
        }
        std::string chunk = ChunkName(file);
        if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk.c_str(), nullptr) != LUA_OK) {
            return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1),
                              file.c_str(), lua_tostring(L, -1));
        }
        lua_pushstring(L, file.c_str());
        return 2;
    });
}

// Loads a chunk read through the file hook; leaves the function, or nil and a message.
bool LoadFromHook(lua_State* L, const char* name, const char* mode) {
    auto bytes = FileHook::Current()->ReadFile(name);
    if (!bytes) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name);
        return false;
    }
    std::string chunk = "@" + std::string(name);
    if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk.c_str(), mode) != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return false;
    }
    return true;
}

// dofile(name): runs a script read through the file hook, propagating its errors and results.
int DoFileHook(lua_State* L) {
    return Protect(L, [L] {
        const char* name = luaL_checkstring(L, 1);
        lua_settop(L, 1);
        if (!LoadFromHook(L, name, nullptr)) return lua_error(L);
        lua_call(L, 0, LUA_MULTRET);
        return lua_gettop(L) - 1;
    });
}

// loadfile(name [, mode [, env]]): like the standard one, reading through the file hook.
int LoadFileHook(lua_State* L) {
    return Protect(L, [L] {
        const char* name = luaL_checkstring(L, 1);
        const char* mode = luaL_optstring(L, 2, nullptr);
        bool hasEnv = !lua_isnone(L, 3);
        if (!LoadFromHook(L, name, mode)) return 2;
        if (hasEnv) {
            lua_pushvalue(L, 3);
            if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
        }
        return 1;
    });
}

// Preload entries call their opener through here, so a C++ exception from a module's opener
// becomes a script error of the require.
int OpenPreload(lua_State* L) {
    auto opener = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
    return Protect(L, [L, opener] { return opener(L); });
}

void InstallLoaders(lua_State* L) {
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");  // no native libraries from disk
    lua_getfield(L, -1, "searchers");
    lua_createtable(L, 2, 0);
    lua_rawgeti(L, -2, 1);  // the preload searcher
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, SearchFileHook);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "searchers");
    lua_pop(L, 2);
    lua_register(L, "dofile", DoFileHook);
    lua_register(L, "loadfile", LoadFileHook);
}

const char* const kValueTypeGlobals[] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Rect"};

}  // namespace

State::State(const CreateHook& onCreate) {
    L_ = luaL_newstate();
    if (!L_) throw std::bad_alloc();
    *static_cast<State**>(lua_getextraspace(L_)) = this;
    lua_atpanic(L_, Panic);
    token_ = std::make_shared<StateToken>(L_, this);
    luaL_openlibs(L_);

    lua_newtable(L_);  // identity cache: weak values, so it never keeps a userdata alive
    lua_createtable(L_, 0, 1);
    lua_pushliteral(L_, "v");
    lua_setfield(L_, -2, "__mode");
    lua_setmetatable(L_, -2);
    data_.cache = luaL_ref(L_, LUA_REGISTRYINDEX);

    InstallLoaders(L_);
    OpenInt64(L_);
    ByteArray::Open(L_);
    lua_register(L_, "IsNull", IsNullFunction);

    if (onCreate) onCreate(*this);
}

State::~State() {
    Dispose();
}

void State::Start() {
    if (!L_ || started_) return;
    for (std::string_view name : BaseScripts::Names()) DoFile(name);
    updateEntry_ = GetFunction("BeatUpdate", false);
    lateUpdateEntry_ = GetFunction("BeatLateUpdate", false);
    fixedUpdateEntry_ = GetFunction("BeatFixedUpdate", false);
    for (int k = 0; k < static_cast<int>(ValueKind::Count); ++k) {
        if (PushPath(kValueTypeGlobals[k]) == LUA_TTABLE) {
            data_.valueMetatables[k] = luaL_ref(L_, LUA_REGISTRYINDEX);
        } else {
            lua_pop(L_, 1);
        }
    }
    started_ = true;
}

std::vector<Value> State::RunLoaded(int status, std::string_view what) {
    if (status != LUA_OK) {
        const char* m = lua_tostring(L_, -1);
        std::string msg = m ? m : "cannot load " + std::string(what);
        lua_pop(L_, 1);
        throw Exception(std::move(msg));
    }
    FunctionHandle chunk(L_, -1);
    lua_pop(L_, 1);
    return chunk.CallResults();
}

std::vector<Value> State::DoFile(std::string_view fileName) {
    if (!L_) return {};
    auto bytes = FileHook::Current()->ReadFile(fileName);
    if (!bytes) throw Exception("cannot open " + std::string(fileName));
    std::string chunk = "@" + std::string(fileName);
    return RunLoaded(luaL_loadbufferx(L_, bytes->data(), bytes->size(), chunk.c_str(), nullptr), fileName);
}

std::vector<Value> State::DoString(std::string_view code, std::string_view chunkName) {
    if (!L_) return {};
    std::string name(chunkName);
    return RunLoaded(luaL_loadbufferx(L_, code.data(), code.size(), name.c_str(), "t"), chunkName);
}

Value State::Require(std::string_view moduleName) {
    if (!L_) return {};
    FunctionHandle req = GetFunction("require", false);
    if (!req) throw Exception("require is not available");
    auto results = req.CallResults(std::string(moduleName));
    return results.empty() ? Value() : results.front();
}

int State::PushPath(std::string_view name) const {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    while (true) {
        size_t dot = name.find('.');
        std::string_view part = name.substr(0, dot);
        lua_pushlstring(L_, part.data(), part.size());
        int t = lua_rawget(L_, -2);
        lua_remove(L_, -2);
        if (dot == std::string_view::npos) return t;
        name.remove_prefix(dot + 1);
        if (t != LUA_TTABLE) {
            lua_pop(L_, 1);
            lua_pushnil(L_);
            return LUA_TNIL;
        }
    }
}

FunctionHandle State::GetFunction(std::string_view name, bool logMiss) const {
    if (!L_) return {};
    FunctionHandle h;
    if (PushPath(name) == LUA_TFUNCTION) h = FunctionHandle(L_, -1);
    lua_pop(L_, 1);
    if (h.IsEmpty() && logMiss) vessa::Debug::LogError("Lua function " + std::string(name) + " not exists");
    return h;
}

TableHandle State::GetTable(std::string_view name, bool logMiss) const {
    if (!L_) return {};
    TableHandle h;
    if (PushPath(name) == LUA_TTABLE) h = TableHandle(L_, -1);
    lua_pop(L_, 1);
    if (h.IsEmpty() && logMiss) vessa::Debug::LogError("Lua table " + std::string(name) + " not exists");
    return h;
}

void State::Collect() {
    if (L_) lua_gc(L_, LUA_GCCOLLECT, 0);
}

int State::GetTop() const {
    return L_ ? lua_gettop(L_) : 0;
}

void State::SetTop(int top) {
    if (L_) lua_settop(L_, top);
}

size_t State::MemoryBytes() const {
    if (!L_) return 0;
    return static_cast<size_t>(lua_gc(L_, LUA_GCCOUNT, 0)) * 1024 +
           static_cast<size_t>(lua_gc(L_, LUA_GCCOUNTB, 0));
}

void State::AddPreload(std::string_view name, lua_CFunction opener) {
    if (!L_) return;
    lua_getfield(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushlstring(L_, name.data(), name.size());
    lua_pushlightuserdata(L_, reinterpret_cast<void*>(opener));
    lua_pushcclosure(L_, OpenPreload, 1);
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
}

void State::AddSearchPath(std::string path) {
    if (!path.empty()) searchPaths_.push_back(std::move(path));
}

size_t State::ReleasePendingRefs() {
    return token_ ? token_->ReleasePending() : 0;
}

size_t State::StepCollect() {
    std::vector<StateData::Released> batch;
    batch.swap(data_.released);
    return batch.size();  // the held objects are let go here, outside the collector
}

void State::Dispose() {
    if (!L_) return;
    updateEntry_ = {};
    lateUpdateEntry_ = {};
    fixedUpdateEntry_ = {};
    token_->Kill();
    lua_close(L_);  // finalizers hand their objects to data_.released
    L_ = nullptr;
    started_ = false;
    StateData old = std::move(data_);
    data_ = StateData{};
    old.released.clear();  // may run arbitrary destructors; every handle is already dead
    FileHook::DisposeInstalled();
}

// ---- pieces of the value traits that need the State ----------------------------------------------

State* Arg<State*>::Get(lua_State* L, int) {
    return State::From(L);
}

namespace detail {

void SetValueMetatable(lua_State* L, ValueKind kind) {
    int ref = State::From(L)->data().valueMetatables[static_cast<int>(kind)];
    if (ref < 0) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_setmetatable(L, -2);
}

float FloatField(lua_State* L, int idx, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, idx < 0 && idx > LUA_REGISTRYINDEX ? idx - 1 : idx);
    float f = lua_type(L, -1) == LUA_TNUMBER ? DoubleToFloat(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    return f;
}

}  // namespace detail

}  // namespace lua
