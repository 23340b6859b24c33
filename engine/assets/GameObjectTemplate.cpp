#include "engine/assets/GameObjectTemplate.h"

#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/TemplateJson.h"
#include "engine/log/Debug.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

namespace {
// References are applied after the whole tree exists, relative to its root.
struct PendingRef {
    Ref<Component> target;
    std::string field;
    const FieldValue* value;
};

class TreeContext : public FieldContext {
public:
    GameObject* root = nullptr;
    Object* Resolve(const ObjectPath& ref) const override {
        if (!root) return nullptr;
        GameObject* go = root;
        if (!ref.path.empty()) {
            Transform* t = root->transform()->Find(ref.path);
            go = t ? t->gameObject() : nullptr;
        }
        if (!go) return nullptr;
        if (ref.component.empty()) return go;
        return go->GetComponent(ref.component);
    }
    const GameObjectTemplate::AssetResolver* assets = nullptr;
    Object* ResolveAsset(const AssetPath& ref) const override {
        auto kind = AssetKinds::FromName(ref.kind);
        if (!kind) return nullptr;
        const TypeInfo& type = AssetKinds::TypeOf(*kind);
        if (ref.bundle.empty()) return assets && *assets ? (*assets)(ref.name, type) : nullptr;
        for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles())
            if (b->name() == ref.bundle) return b->LoadAsset(ref.name, type);
        return nullptr;
    }
};

GameObject* Build(const TemplateNode& node, Transform* parent, const TreeContext& ctx,
                  std::vector<PendingRef>& refs) {
    GameObject* go = GameObject::Create(node.name);
    if (!parent) {
        go->SetActive(false);  // the root stays dormant until everything is in place
    } else {
        go->transform()->SetParent(parent, false);
        go->SetActive(node.active);
    }
    go->set_layer(node.layer);
    go->set_tag(node.tag);
    for (const TemplateComponent& tc : node.components) {
        Component* c = go->AddComponent(tc.type);
        if (!c) continue;  // AddComponent logged why
        for (const auto& [field, value] : tc.fields) {
            if (value.containsReference()) {
                refs.push_back({c, field, &value});
            } else {
                FieldRegistry::Apply(*c, field, value, ctx);
            }
        }
    }
    // After the components: one of them may have replaced the transform.
    Transform* t = go->transform();
    t->set_localPosition(node.localPosition);
    t->set_localRotation(node.localRotation);
    t->set_localScale(node.localScale);
    for (const TemplateNode& child : node.children) Build(child, t, ctx, refs);
    return go;
}
}  // namespace

GameObjectTemplate::GameObjectTemplate(TemplateNode root) : Object(root.name), root_(std::move(root)) {}

GameObjectTemplate* GameObjectTemplate::Create(TemplateNode root) {
    return Object::New<GameObjectTemplate>(std::move(root));
}

GameObjectTemplate* GameObjectTemplate::FromJson(std::string_view json, std::string name) {
    std::string error;
    auto root = TemplateJson::Parse(json, &error);
    if (!root) {
        Debug::LogError("Object template '" + name + "' cannot be read: " + error);
        return nullptr;
    }
    auto* t = Create(std::move(*root));
    if (!name.empty()) t->set_name(std::move(name));
    return t;
}

GameObject* GameObjectTemplate::Instantiate(Transform* parent, bool worldPositionStays) const {
    if (IsDestroyed()) return nullptr;
    TreeContext ctx;
    ctx.assets = &assetResolver_;
    std::vector<PendingRef> refs;
    GameObject* root = Build(root_, nullptr, ctx, refs);
    root->set_name(root_.name + "(Clone)");
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    ctx.root = root;
    for (auto& r : refs) {
        if (Component* c = r.target.Get()) FieldRegistry::Apply(*c, r.field, *r.value, ctx);
    }
    root->SetActive(root_.active);
    return root;
}

GameObject* GameObjectTemplate::Instantiate(const GameObjectTemplate* tmpl, Transform* parent,
                                            bool worldPositionStays) {
    if (!tmpl) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    return tmpl->Instantiate(parent, worldPositionStays);
}

}  // namespace vessa
