#include "engine/assets/ShaderPropertyIds.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace vessa {

namespace {
struct Table {
    std::mutex mu;
    // A deque keeps the names' addresses stable, so NameOf can hand out references.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> ids;
};
Table& TheTable() {
    static Table t;
    return t;
}
}  // namespace

int ShaderPropertyIds::ToId(std::string_view name) {
    Table& t = TheTable();
    std::lock_guard lock(t.mu);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    int id = static_cast<int>(t.names.size());
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& ShaderPropertyIds::NameOf(int id) {
    static const std::string none;
    Table& t = TheTable();
    std::lock_guard lock(t.mu);
    if (id < 1 || static_cast<size_t>(id) > t.names.size()) return none;
    return t.names[static_cast<size_t>(id) - 1];
}

int ShaderPropertyIds::count() {
    Table& t = TheTable();
    std::lock_guard lock(t.mu);
    return static_cast<int>(t.names.size());
}

}  // namespace vessa
