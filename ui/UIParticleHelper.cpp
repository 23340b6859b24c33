#include "ui/UIParticleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "ui/ParticleClipMaterials.h"

using namespace vessa;

namespace Game::Vek {

void UIParticleHelper::Awake() {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        auto* r = ps->GetComponent<ParticleSystemRenderer>();
        if (!r) continue;
        ParticleClipMaterials::AddOnce(mats, r->material());
        ParticleClipMaterials::AddOnce(mats, r->trailMaterial());
    }
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        ParticleClipMaterials::AddOnce(mats, r->material());
    matsArray = mats;
}

void UIParticleHelper::OnDestroy() {
    matsArray.clear();
    mats.clear();
}

void UIParticleHelper::EnableKeyword(std::string_view keyword) {
    ParticleClipMaterials::SetKeyword(mats, keyword, true);
}

void UIParticleHelper::DisableKeyword(std::string_view keyword) {
    ParticleClipMaterials::SetKeyword(mats, keyword, false);
}

}  // namespace Game::Vek
