#include "script_api/components/ObjectDependList.h"

#include "script_api/base/ScriptError.h"
#include "script_api/base/SmallComponentErrors.h"

void ObjectDependList::AddDependObject(const std::string& name, vessa::Object* obj) {
    if (!depDic) depDic.emplace();
    (*depDic)[name] = obj;
}

void ObjectDependList::RemoveDependObject(const std::string& name) {
    if (depDic) depDic->erase(name);
}

vessa::Object* ObjectDependList::GetDependObjectByName(const std::string& name) const {
    if (!depDic) return nullptr;
    auto it = depDic->find(name);
    return it == depDic->end() ? nullptr : it->second.Get();
}

vessa::Object* ObjectDependList::GetDependObjectByIndex(int index) const {
    if (index < 0) throw Game::Vek::ScriptError(Game::Vek::kNegativeIndexError);
    if (!depObjs || static_cast<size_t>(index) >= depObjs->size()) return nullptr;
    return (*depObjs)[index].Get();
}

void ObjectDependList::OnDestroy() {
    mainObj = nullptr;
    if (depObjs) {
        for (auto& slot : *depObjs) slot = nullptr;
        depObjs.reset();
    }
    if (depDic) {
        depDic->clear();
        depDic.reset();
    }
}
