// ObjectDependList: the objects an object template depends on, for the scripts: the template's
// main object, the dependencies by index (filled when the template is made) and by name (added at
// run time; the name table exists from the first AddDependObject on). Lookups give none for a
// missing table, list or entry; a negative index is an error in the calling script. Destruction
// lets go of everything. Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class ObjectDependList : public vessa::Behaviour {
    VESSA_OBJECT(ObjectDependList, vessa::Behaviour)
public:
    using ObjectList = std::vector<vessa::Ref<vessa::Object>>;
    using ObjectMap = std::map<std::string, vessa::Ref<vessa::Object>, std::less<>>;

    ObjectDependList() = default;
    ObjectDependList(const ObjectDependList&) = default;

    vessa::Ref<vessa::Object> mainObj;
    std::optional<ObjectList> depObjs;
    std::optional<ObjectMap> depDic;

    void AddDependObject(const std::string& name, vessa::Object* obj);
    void RemoveDependObject(const std::string& name);
    vessa::Object* GetDependObjectByName(const std::string& name) const;
    // Throws ScriptError for a negative index.
    vessa::Object* GetDependObjectByIndex(int index) const;

protected:
    void OnDestroy() override;
};
