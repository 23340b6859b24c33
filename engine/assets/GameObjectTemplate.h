// An object template: a tree of TemplateNode data that Instantiate turns into live game
// objects. Instantiation builds the whole tree dormant (inactive), adds each component by its
// registered type name, sets its fields through the FieldRegistry, resolves references between
// objects of the tree once every object exists, and only then activates the root, so each
// component's Awake and OnEnable already see their serialized values. The live root is named
// "<name>(Clone)". Unknown component types and fields are logged and skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/TemplateNode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace vessa {

class GameObjectTemplate : public Object {
    VESSA_OBJECT(GameObjectTemplate, Object)
public:
    GameObjectTemplate() = default;
    explicit GameObjectTemplate(TemplateNode root);
    GameObjectTemplate(const GameObjectTemplate&) = default;

    // A new World-owned template from code-built data.
    static GameObjectTemplate* Create(TemplateNode root);
    // From template JSON; none (with the reason logged) when it does not parse.
    static GameObjectTemplate* FromJson(std::string_view json, std::string name = {});

    TemplateNode& root() { return root_; }
    const TemplateNode& root() const { return root_; }

    // The live copy, placed under `parent` when given (keeping the template's local pose, or its
    // world pose with worldPositionStays). None when this template was destroyed.
    GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const;
    static GameObject* Instantiate(const GameObjectTemplate* tmpl, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

private:
    TemplateNode root_;
};

}  // namespace vessa
