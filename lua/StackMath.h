// Engine value types as script tables: Vector2/3/4 {x, y, z, w}, Quaternion {x, y, z, w}, Color
// {r, g, b, a} and Rect {x, y, width, height}. Pushing makes a fresh table with the metatable the
// base scripts define for that type (plain tables before the State started); reading takes the
// fields raw from any table, a missing or non-number field reading 0.
#pragma once

#include <lua.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "lua/Objects.h"
#include "lua/StackFwd.h"
#include "lua/StateData.h"

namespace lua {

namespace detail {
// Sets the base scripts' metatable of `kind` on the table at the top (nothing before Start).
void SetValueMetatable(lua_State* L, ValueKind kind);
// The raw field `key` of the table at idx as a float; 0 when absent or not a number.
float FloatField(lua_State* L, int idx, const char* key);
inline void SetFloatField(lua_State* L, const char* key, float v) {
    lua_pushnumber(L, v);
    lua_setfield(L, -2, key);
}

template <class T, ValueKind K, int N>
struct ValueTable {
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
    static T Get(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TTABLE) ArgError(L, idx, Stack<T>::kName);
        const char* const* keys = Stack<T>::kFields;
        float f[4] = {0, 0, 0, 0};
        for (int i = 0; i < N; ++i) f[i] = FloatField(L, idx, keys[i]);
        return Stack<T>::Make(f);
    }
    static void Push(lua_State* L, const T& v) {
        const char* const* keys = Stack<T>::kFields;
        float f[4] = {0, 0, 0, 0};
        Stack<T>::Split(v, f);
        lua_createtable(L, 0, N);
        for (int i = 0; i < N; ++i) SetFloatField(L, keys[i], f[i]);
        SetValueMetatable(L, K);
    }
};
}  // namespace detail

template <>
struct Stack<vessa::Vector2> : detail::ValueTable<vessa::Vector2, ValueKind::Vector2, 2> {
    static constexpr const char* kName = "Vector2";
    static constexpr const char* kFields[] = {"x", "y"};
    static vessa::Vector2 Make(const float* f) { return {f[0], f[1]}; }
    static void Split(const vessa::Vector2& v, float* f) { f[0] = v.x, f[1] = v.y; }
};

template <>
struct Stack<vessa::Vector3> : detail::ValueTable<vessa::Vector3, ValueKind::Vector3, 3> {
    static constexpr const char* kName = "Vector3";
    static constexpr const char* kFields[] = {"x", "y", "z"};
    static vessa::Vector3 Make(const float* f) { return {f[0], f[1], f[2]}; }
    static void Split(const vessa::Vector3& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z; }
};

template <>
struct Stack<vessa::Vector4> : detail::ValueTable<vessa::Vector4, ValueKind::Vector4, 4> {
    static constexpr const char* kName = "Vector4";
    static constexpr const char* kFields[] = {"x", "y", "z", "w"};
    static vessa::Vector4 Make(const float* f) { return {f[0], f[1], f[2], f[3]}; }
    static void Split(const vessa::Vector4& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w; }
};

template <>
struct Stack<vessa::Quaternion> : detail::ValueTable<vessa::Quaternion, ValueKind::Quaternion, 4> {
    static constexpr const char* kName = "Quaternion";
    static constexpr const char* kFields[] = {"x", "y", "z", "w"};
    static vessa::Quaternion Make(const float* f) { return {f[0], f[1], f[2], f[3]}; }
    static void Split(const vessa::Quaternion& v, float* f) {
        f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w;
    }
};

template <>
struct Stack<vessa::Color> : detail::ValueTable<vessa::Color, ValueKind::Color, 4> {
    static constexpr const char* kName = "Color";
    static constexpr const char* kFields[] = {"r", "g", "b", "a"};
    static vessa::Color Make(const float* f) { return {f[0], f[1], f[2], f[3]}; }
    static void Split(const vessa::Color& v, float* f) { f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a; }
};

template <>
struct Stack<vessa::Rect> : detail::ValueTable<vessa::Rect, ValueKind::Rect, 4> {
    static constexpr const char* kName = "Rect";
    static constexpr const char* kFields[] = {"x", "y", "width", "height"};
    static vessa::Rect Make(const float* f) { return {f[0], f[1], f[2], f[3]}; }
    static void Split(const vessa::Rect& v, float* f) {
        f[0] = v.x, f[1] = v.y, f[2] = v.width, f[3] = v.height;
    }
};

}  // namespace lua
