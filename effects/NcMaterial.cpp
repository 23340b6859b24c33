/*
 * Lays an extra material over a renderer's own ones and drives its alpha along a curve. The first
 * enabling records the renderer's materials in m_material; each enabling assigns those plus the
 * added one and restarts the clock, and disabling puts the recorded ones back. Update sets the
 * alpha until the curve's last key is passed.
 */
#include "effects/NcMaterial.h"

#include "effects/EffectProps.h"
#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

// A copy of the component starts without the original's taken array or material copy.
NcMaterial::NcMaterial(const NcMaterial& o)
    : Behaviour(o),
      m_fDelayTime(o.m_fDelayTime),
      m_fDurationTime(o.m_fDurationTime),
      m_render(o.m_render),
      m_ColorName(o.m_ColorName),
      m_addMaterial(o.m_addMaterial),
      yCurveAni(o.yCurveAni),
      m_instanceAddMaterial(o.m_instanceAddMaterial) {}

void NcMaterial::SetAlpha(float a) {
    Material* m = addedMaterial();
    if (!m) return;
    // The colour is read first so that only its alpha changes.
    Color c = m->GetColor(m_ColorName);
    c.a = a;
    m->SetColor(m_ColorName, c);
}

void NcMaterial::OnEnable() {
    Renderer* r = m_render.Get();
    if (!r || !m_addMaterial) return;
    // Taken only once; later enablings reuse the recorded array.
    if (!taken_) {
        taken_ = true;
        m_material.clear();
        for (Material* m : r->sharedMaterials()) m_material.emplace_back(m);
    }
    // The private copy is made once and kept across enablings until OnDestroy.
    if (m_instanceAddMaterial && !copy_) {
        auto* own = Object::New<Material>(*m_addMaterial.Get());
        own->set_name(m_addMaterial->name() + " (Instance)");
        copy_ = own;
    }
    std::vector<Material*> slots;
    slots.reserve(m_material.size() + 1);
    for (const auto& m : m_material) slots.push_back(m.Get());
    slots.push_back(addedMaterial());
    r->set_sharedMaterials(slots);
    fElapsedTime = 0;
    m_isEndAnimation = false;
    // Keeps the alpha at zero until the delay has passed and Update first evaluates the curve.
    SetAlpha(0);
}

void NcMaterial::OnDisable() {
    Renderer* r = m_render.Get();
    // Before anything was taken m_material is empty, and restoring it would strip the renderer of
    // its materials.
    if (!r || !taken_) return;
    std::vector<Material*> slots;
    for (const auto& m : m_material) slots.push_back(m.Get());
    r->set_sharedMaterials(slots);
}

void NcMaterial::Update() {
    if (m_isEndAnimation || !taken_) return;
    fElapsedTime += Time::deltaTime();
    if (fElapsedTime < m_fDelayTime) return;
    m_fElapsedRate = EffectProps::CurveTime(fElapsedTime, m_fDelayTime, m_fDurationTime);
    SetAlpha(yCurveAni.Evaluate(m_fElapsedRate));
    // Checked after SetAlpha, so the value at the end of the curve is still applied.
    if (EffectProps::PastLastKey(yCurveAni, m_fElapsedRate)) m_isEndAnimation = true;
}

void NcMaterial::OnDestroy() {
    // The copy was created by this component, which therefore has to destroy it; m_addMaterial
    // itself is left alone.
    if (Material* m = copy_.Get()) Object::Destroy(m);
    copy_ = nullptr;
}

}  // namespace Game::Plugin
