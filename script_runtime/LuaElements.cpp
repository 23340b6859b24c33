#include "script_runtime/LuaElements.h"

#include <cmath>

#include "lua/Binding.h"

namespace Game::Vek {

namespace {

const LuaElements::Element kNull;

// The engine value type whose base-script metatable the table at idx carries, read as that type.
bool ReadValueType(lua_State* L, int idx, LuaElements::Element& out) {
    lua::State* st = lua::State::From(L);
    if (!st || !lua_getmetatable(L, idx)) return false;
    int kind = -1;
    for (int k = 0; k < static_cast<int>(lua::ValueKind::Count) && kind < 0; ++k) {
        int ref = st->data().valueMetatables[k];
        if (ref < 0) continue;
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_rawequal(L, -1, -2)) kind = k;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    switch (static_cast<lua::ValueKind>(kind)) {
        case lua::ValueKind::Vector2:
            out = lua::Stack<vessa::Vector2>::Get(L, idx);
            return true;
        case lua::ValueKind::Vector3:
            out = lua::Stack<vessa::Vector3>::Get(L, idx);
            return true;
        case lua::ValueKind::Vector4:
            out = lua::Stack<vessa::Vector4>::Get(L, idx);
            return true;
        case lua::ValueKind::Quaternion:
            out = lua::Stack<vessa::Quaternion>::Get(L, idx);
            return true;
        case lua::ValueKind::Color:
            out = lua::Stack<vessa::Color>::Get(L, idx);
            return true;
        case lua::ValueKind::Rect:
            out = lua::Stack<vessa::Rect>::Get(L, idx);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<LuaElements::Element> LuaElements::FromStack(lua_State* L, int first) {
    std::vector<Element> out;
    int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) {
        switch (lua_type(L, i)) {
            case LUA_TNIL:
                out.emplace_back();
                break;
            case LUA_TNUMBER:
                out.emplace_back(static_cast<double>(lua_tonumber(L, i)));
                break;
            case LUA_TBOOLEAN:
                out.emplace_back(static_cast<bool>(lua_toboolean(L, i)));
                break;
            case LUA_TSTRING: {
                size_t len = 0;
                const char* s = lua_tolstring(L, i, &len);
                out.emplace_back(std::string(s, len));
                break;
            }
            case LUA_TUSERDATA: {
                lua::Box* box = lua::ToBox(L, i);
                if (box && box->IsEngineObject()) {
                    out.emplace_back(box->ref);
                } else {
                    out.emplace_back(lua::Value::FromStack(L, i));
                }
                break;
            }
            case LUA_TTABLE: {
                Element e;
                if (!ReadValueType(L, i, e)) e = lua::Value::FromStack(L, i);
                out.push_back(std::move(e));
                break;
            }
            default:
                out.emplace_back(lua::Value::FromStack(L, i));
                break;
        }
    }
    return out;
}

const LuaElements::Element& LuaElements::GetArg(int intIndex) const {
    if (!args_) throw ReadError("LuaElements: the list was released");
    if (intIndex < 0) throw ReadError("LuaElements: negative index " + std::to_string(intIndex));
    return static_cast<size_t>(intIndex) < args_->size() ? (*args_)[static_cast<size_t>(intIndex)] : kNull;
}

LuaElements::Element LuaElements::GetArg(int intIndex, const Element& normal) const {
    if (!args_) throw ReadError("LuaElements: the list was released");
    if (intIndex < 0) throw ReadError("LuaElements: negative index " + std::to_string(intIndex));
    return static_cast<size_t>(intIndex) < args_->size() ? (*args_)[static_cast<size_t>(intIndex)] : normal;
}

std::optional<std::vector<LuaElements::Element>> LuaElements::GetArgs(int startIndex) const {
    if (startIndex < 0) throw ReadError("LuaElements: negative index " + std::to_string(startIndex));
    if (!args_ || args_->empty() || static_cast<size_t>(startIndex) >= args_->size()) return std::nullopt;
    return std::vector<Element>(args_->begin() + startIndex, args_->end());
}

int64_t LuaElements::TruncateSigned(double x) {
    if (std::isnan(x)) return 0;
    double t = std::trunc(x);
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    if (t >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(t);
}

uint64_t LuaElements::TruncateUnsigned(double x) {
    if (std::isnan(x) || x <= 0) return 0;
    double t = std::trunc(x);
    if (t >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(t);
}

}  // namespace Game::Vek
