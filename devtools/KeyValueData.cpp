/*
 * Keeps a node's key list and its key-to-entry map in step as entries are set one at a time.
 */
#include "devtools/KeyValueData.h"

#include <algorithm>

const KeyValueData::Entry* KeyValueData::Find(const MirrorKey& key) const {
    auto it = keyValue.find(key);
    return it == keyValue.end() ? nullptr : &it->second;
}

void KeyValueData::Set(const MirrorKey& key, Entry entry) {
    auto [it, added] = keyValue.insert_or_assign(key, std::move(entry));
    // upper_bound needs keys already in order, so run SortKeys after appending to the list
    // directly; a replaced entry leaves the list alone.
    if (added) keys.insert(std::upper_bound(keys.begin(), keys.end(), key, MirrorKey::Order()), key);
}

void KeyValueData::SortKeys() {
    std::sort(keys.begin(), keys.end(), MirrorKey::Order());
}
