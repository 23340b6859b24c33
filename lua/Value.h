// A Lua value copied out of the VM: nil, boolean, integer, float, string, or a counted handle for
// anything else (tables, functions, userdata, threads). Used where the number and types of values
// are known only at run time: the results of a script call, the argument list of CallFunction.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "lua/Handle.h"

struct lua_State;

namespace lua {

class FunctionHandle;
class TableHandle;

class Value {
public:
    enum class Type { Nil, Boolean, Integer, Number, String, Table, Function, Other };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : type_(Type::Boolean), b_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T i) : type_(Type::Integer), i_(static_cast<long long>(i)) {}
    Value(double n) : type_(Type::Number), n_(n) {}
    Value(float n) : Value(static_cast<double>(n)) {}
    Value(const char* s) : type_(s ? Type::String : Type::Nil), s_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), s_(std::move(s)) {}
    Value(std::string_view s) : type_(Type::String), s_(s) {}
    Value(const FunctionHandle& f);
    Value(const TableHandle& t);

    // Copies the value at idx (tables, functions and the rest become handles).
    static Value FromStack(lua_State* L, int idx);
    // Pushes the value (a dead handle pushes nil).
    void Push(lua_State* L) const;

    Type type() const { return type_; }
    bool IsNil() const { return type_ == Type::Nil; }
    bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Number; }

    // Lua truthiness: only nil and false are false.
    bool AsBool() const { return type_ == Type::Boolean ? b_ : type_ != Type::Nil; }
    // Numbers only (floats truncate toward zero, NaN gives 0, out of range saturates); else 0.
    long long AsInteger() const;
    double AsNumber() const;
    // Strings only; else empty.
    const std::string& AsString() const;
    FunctionHandle AsFunction() const;
    TableHandle AsTable() const;
    const Handle& handle() const { return h_; }

    // Same type and value; handles compare by raw equality of what they reference.
    bool operator==(const Value& o) const;

private:
    Type type_ = Type::Nil;
    bool b_ = false;
    long long i_ = 0;
    double n_ = 0;
    std::string s_;
    Handle h_;
};

}  // namespace lua
