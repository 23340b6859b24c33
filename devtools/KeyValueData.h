// KeyValueData: one node of a script-table mirror (LuaTableView): the table it mirrors, its name,
// its keys in display order (MirrorKey::Order) and, under each key, either a plain value or the
// child node of a nested table. Plain data shared with the scripts; the script surface reads the
// keys and the key-value table and changes values through SetValue. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "devtools/MirrorKey.h"
#include "lua/TableHandle.h"
#include "lua/Value.h"

class KeyValueData {
public:
    using Entry = std::variant<lua::Value, std::shared_ptr<KeyValueData>>;

    lua::TableHandle luaTable;
    std::string name;
    std::vector<MirrorKey> keys;
    std::map<MirrorKey, Entry, MirrorKey::Order> keyValue;

    // The entry under key, or none.
    const Entry* Find(const MirrorKey& key) const;
    // Replaces the entry under key, adding the key (in order) when it is new.
    void Set(const MirrorKey& key, Entry entry);
    void SortKeys();
};
