// An object template: a tree of TemplateNode data that Instantiate turns into live game
// objects. Instantiation builds the whole tree dormant (inactive), adds each component by its
// registered type name, sets its fields through the FieldRegistry, resolves references between
// objects of the tree once every object exists, and only then activates the root, so each
// component's Awake and OnEnable already see their serialized values. The live root is named
// "<name>(Clone)". Unknown component types and fields are logged and skipped. Asset references in
// field values are looked up through the template's asset resolver: a template loaded from a bundle
// resolves them in that bundle (while it is loaded), or in the loaded bundle a reference names.
#pragma once

#include <functional>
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

    // Finds an asset by name and class for the template's asset references (reference.bundle empty:
    // the template's own bundle). Without one (templates built in code), only references that name a
    // loaded bundle resolve.
    using AssetResolver = std::function<Object*(const std::string& name, const TypeInfo& type)>;
    void set_assetResolver(AssetResolver r) { assetResolver_ = std::move(r); }
    const AssetResolver& assetResolver() const { return assetResolver_; }

    // The live copy, placed under `parent` when given (keeping the template's local pose, or its
    // world pose with worldPositionStays). None when this template was destroyed.
    GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const;
    static GameObject* Instantiate(const GameObjectTemplate* tmpl, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

private:
    TemplateNode root_;
    AssetResolver assetResolver_;
};

}  // namespace vessa
