// ObjectMapHelper: parallel lists of names and objects filled when the object template is made,
// with a name table built from them when the component is created (only when both lists exist;
// the first object of a repeated name wins; pairs past the shorter list are left out). Lookups
// give none for a missing list, table or entry; a negative index is an error in the calling
// script. Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class ObjectMapHelper : public vessa::Behaviour {
    VESSA_OBJECT(ObjectMapHelper, vessa::Behaviour)
public:
    using ObjectList = std::vector<vessa::Ref<vessa::Object>>;

    ObjectMapHelper() = default;
    ObjectMapHelper(const ObjectMapHelper&) = default;

    int length = 0;  // filled with the template; nothing reads it
    std::optional<std::vector<std::string>> names;
    std::optional<ObjectList> objs;

    vessa::Object* GetObjectByName(const std::string& name) const;
    // Throws ScriptError for a negative index.
    vessa::Object* GetObjectByIndex(int index) const;
    // Copies; none when the list is missing.
    std::optional<std::vector<std::string>> getAllNames() const { return names; }
    std::optional<ObjectList> getAllObjs() const { return objs; }

    size_t mapCount() const { return m_dic.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, vessa::Ref<vessa::Object>, std::less<>> m_dic;
};
