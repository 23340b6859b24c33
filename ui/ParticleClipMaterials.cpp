#include "ui/ParticleClipMaterials.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/SkeletonGraphic.h"

using namespace vessa;

namespace Game::Vek {

void ParticleClipMaterials::AddOnce(Mats& list, Material* m) {
    if (!m) return;
    for (auto& r : list)
        if (r.Get() == m) return;
    list.emplace_back(m);
}

void ParticleClipMaterials::Remove(Mats& list, Material* m) {
    auto it = std::find_if(list.begin(), list.end(), [m](const Ref<Material>& r) { return r.Get() == m; });
    if (it != list.end()) list.erase(it);
}

void ParticleClipMaterials::Collect(GameObject* root, Mats& mats, Mats& spineMats, Mats& copies,
                                    Reverts& reverts) {
    if (!root) return;
    static constexpr std::string_view kRect = "_ClipRect", kSpine = "_ClipSpineRect";
    std::vector<Renderer*> seen;
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(true)) {
        auto* r = ps->GetComponent<ParticleSystemRenderer>();
        if (!r) continue;
        seen.push_back(r);
        if (Material* own = r->sharedMaterial() ? r->material() : nullptr; own && own->HasProperty(kRect))
            mats.emplace_back(own);
        if (Material* trail = r->trailMaterial()) {
            reverts.emplace_back(Ref<ParticleSystemRenderer>(r), Ref<Material>(trail));
            auto* copy = Object::New<Material>(*trail);
            r->set_trailMaterial(copy);
            mats.emplace_back(copy);
            copies.emplace_back(copy);
        }
    }
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
        if (std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
        Material* own = r->sharedMaterial() ? r->material() : nullptr;
        if (own && own->HasProperty(kRect)) {
            mats.emplace_back(own);
            seen.push_back(r);
        }
    }
    for (SkeletonGraphic* g : root->GetComponentsInChildren<SkeletonGraphic>(true)) {
        Material* m = g->material().Get();
        if (m && m->HasProperty(kSpine)) AddOnce(spineMats, m);
    }
}

void ParticleClipMaterials::Restore(Mats& copies, Reverts& reverts) {
    for (auto& [renderer, original] : reverts) {
        ParticleSystemRenderer* r = renderer.Get();
        Material* m = original.Get();
        if (r && m) r->set_trailMaterial(m);
    }
    reverts.clear();
    for (auto& c : copies)
        if (Material* m = c.Get()) Object::DestroyImmediate(m);
    copies.clear();
}

void ParticleClipMaterials::SetKeyword(const Mats& list, std::string_view keyword, bool on) {
    for (auto& r : list) {
        Material* m = r.Get();
        if (!m) continue;
        if (on)
            m->EnableKeyword(keyword);
        else
            m->DisableKeyword(keyword);
    }
}

void ParticleClipMaterials::SetRect(const Mats& list, std::string_view property, std::string_view keyword,
                                    const Vector4& rect) {
    for (auto& r : list) {
        if (Material* m = r.Get()) {
            m->SetVector(property, rect);
            m->EnableKeyword(keyword);
        }
    }
}

}  // namespace Game::Vek
