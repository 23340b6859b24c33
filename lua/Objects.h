// How class instances cross into scripts. Every instance is a userdata Box with its class's
// metatable. Engine objects are cached by instance id in a weak-valued table, so one object always
// gives one userdata; a destroyed object pushes as nil. Other classes are cached by address while
// scripts hold them (except values pushed by copy). A collected userdata hands what it held to the
// State, which lets go of it in its object-release step, outside the collector. The templates that
// use these live in lua/Stack.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include <lua.hpp>

#include "lua/ClassInfo.h"

namespace lua {

// Process-wide small integer per C++ type, for the per-VM class index.
int NewTypeId();
template <class T>
int TypeId() {
    static const int id = NewTypeId();
    return id;
}

// Our userdata at idx (collected ones included), or null for anything else.
Box* ToBox(lua_State* L, int idx);
// The class registered in this VM for a C++ type; null when none.
const ClassInfo* FindClass(lua_State* L, int typeId);
const ClassInfo* FindClass(lua_State* L, std::type_index type);
// The nearest registered class of an engine type (itself or its closest registered base).
const ClassInfo* FindEngineClass(lua_State* L, const vessa::TypeInfo& type);

// Pushes an engine object under its most derived registered class; nil when null or destroyed.
// Throws std::logic_error when no class of its type chain is registered.
void PushEngineObject(lua_State* L, vessa::Object* obj);
// Pushes a non-engine instance of `cls`. With keepIdentity, the same address gives the same
// userdata while scripts hold it; `owner` (may be empty) keeps the instance alive meanwhile.
void PushInstance(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> owner,
                  bool keepIdentity);
// A non-engine box's instance as a pointer to `target` (a class it is or derives from); else null.
void* CastInstance(const Box* box, const ClassInfo* target);

// Raises "bad argument #idx to 'f' (<expected> expected, got <what is there>)".
[[noreturn]] void ArgError(lua_State* L, int idx, std::string_view expected);
// The script name of what is at idx: a class name, or the Lua type name.
std::string TypeNameAt(lua_State* L, int idx);

enum class CastResult { Ok, Nil, Dead, Mismatch };

// Metamethods shared by every class metatable.
int BoxGc(lua_State* L);
int BoxToString(lua_State* L);
int BoxEq(lua_State* L);
int InstanceIndex(lua_State* L);     // upvalues: methods, getters
int InstanceNewIndex(lua_State* L);  // upvalues: setters, getters, class name
int ClassIndex(lua_State* L);        // upvalues: static getters, methods, base class table
int ClassNewIndex(lua_State* L);     // upvalues: static setters, static getters, class name
// IsNull(v): true for nil and for a userdata whose engine object is gone.
int IsNullFunction(lua_State* L);

}  // namespace lua
