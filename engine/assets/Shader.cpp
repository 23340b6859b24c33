#include "engine/assets/Shader.h"

#include <algorithm>

namespace vessa {

namespace {
// Ids of every shader ever made; Find skips the dead ones (and prunes them).
std::vector<int>& Live() {
    static std::vector<int> ids;
    return ids;
}
void Track(int id) {
    auto& ids = Live();
    // Amortised pruning keeps the list from growing with shaders that are long gone.
    if (ids.size() >= 256 && (ids.size() & (ids.size() - 1)) == 0)
        std::erase_if(ids, [](int i) { return Object::FindByInstanceID(i) == nullptr; });
    ids.push_back(id);
}
}  // namespace

Shader::Shader() {
    Track(GetInstanceID());
}

Shader::Shader(const Shader& o)
    : Object(o),
      passes(o.passes),
      properties(o.properties),
      keywords(o.keywords),
      tags(o.tags),
      renderQueue(o.renderQueue) {
    Track(GetInstanceID());
}

Shader* Shader::Find(std::string_view name) {
    auto& ids = Live();
    Shader* found = nullptr;
    std::erase_if(ids, [&](int id) {
        auto* s = dynamic_cast<Shader*>(Object::FindByInstanceID(id));
        if (!s) return true;
        if (!found && s->name() == name) found = s;
        return false;
    });
    return found;
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == name) return int(i);
    return -1;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    int i = FindPropertyIndex(name);
    return i < 0 ? nullptr : &properties[size_t(i)];
}

std::string Shader::FindPassTagValue(int passIndex, std::string_view tag) const {
    if (passIndex < 0 || passIndex >= passCount()) return {};
    auto& t = passes[size_t(passIndex)].tags;
    auto it = t.find(tag);
    return it == t.end() ? std::string() : it->second;
}

std::string Shader::GetTag(std::string_view tag) const {
    auto it = tags.find(tag);
    return it == tags.end() ? std::string() : it->second;
}

}  // namespace vessa
