// MirrorKey: one key of a mirrored script table (KeyValueData), with what ordering and naming need
// taken once when the key is read: its Lua type, its text form (raw, no metamethods run), its
// number, the identity of a referenced value, and for text keys an ICU collation sort key.
//
// Order (MirrorKey::Order) is a strict total order over every kind of key, so sorting a table with
// mixed keys is well defined: text keys first, in culture-aware order (the root collation, the same
// on every device; texts that collate equal fall back to their bytes), then numbers by value, then
// booleans (false first), then tables, functions, userdata and threads by type and identity. Main
// thread (reading keys needs the VM).
#pragma once

#include <string>

#include "lua/Value.h"

struct lua_State;

class MirrorKey {
public:
    MirrorKey() = default;
    // The key at idx of L (the stack is left as it was).
    static MirrorKey FromStack(lua_State* L, int idx);
    // A key copied out of the VM, read again through L (its handle pushed and popped).
    static MirrorKey FromValue(lua_State* L, const lua::Value& value);

    const lua::Value& value() const { return value_; }
    int luaType() const { return type_; }
    // What tostring shows without metamethods: the text itself, "12", "1.5", "true", "table: 0x...".
    const std::string& text() const { return text_; }
    bool isText() const;

    struct Order {
        bool operator()(const MirrorKey& a, const MirrorKey& b) const { return Less(a, b); }
    };
    static bool Less(const MirrorKey& a, const MirrorKey& b);

    // The raw text form of the value at idx, as above.
    static std::string RawText(lua_State* L, int idx);

private:
    int Rank() const;

    lua::Value value_;
    int type_ = 0;  // LUA_TNIL
    std::string text_;
    std::string sortKey_;  // collation sort key of a text key
    const void* identity_ = nullptr;
    double number_ = 0;
    bool isInteger_ = false;
    long long integer_ = 0;
};
