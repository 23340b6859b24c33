#include "script_api/components/ObjectMapHelper.h"

#include "script_api/base/ScriptError.h"
#include "script_api/base/SmallComponentErrors.h"

void ObjectMapHelper::Awake() {
    if (!names || !objs) return;
    for (size_t i = 0; i < names->size() && i < objs->size(); ++i) m_dic.try_emplace((*names)[i], (*objs)[i]);
}

vessa::Object* ObjectMapHelper::GetObjectByName(const std::string& name) const {
    auto it = m_dic.find(name);
    return it == m_dic.end() ? nullptr : it->second.Get();
}

vessa::Object* ObjectMapHelper::GetObjectByIndex(int index) const {
    if (index < 0) throw Game::Vek::ScriptError(Game::Vek::kNegativeIndexError);
    if (!objs || static_cast<size_t>(index) >= objs->size()) return nullptr;
    return (*objs)[index].Get();
}

void ObjectMapHelper::OnDestroy() {
    if (names) names->clear();
    if (objs) objs->clear();
    m_dic.clear();
}
