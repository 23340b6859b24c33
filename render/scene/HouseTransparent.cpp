/*
 * Each frame Update casts the roof ray and builds two fresh maps, one of roof renderers and one of
 * show-list objects. An entry already held in state_ moves into the new map, a newly crossed one
 * is constructed there, and each is then played or shown. What is left in state_ was not crossed
 * this time, so it is stopped or restored before the new maps take its place. Start must come
 * first, because it sets the layer mask and sizes the hit buffer.
 */
#include "render/scene/HouseTransparent.h"

#include <algorithm>
#include <span>

#include "engine/assets/RenderLedger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LayerMask.h"
#include "engine/time/Time.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/HouseTop.h"
#include "render/scene/SceneMath.h"

// ---- TransparentAction ----

HouseTransparent::TransparentAction::TransparentAction(vessa::Renderer* renderer, bool hidden)
    : target(renderer), isHidden(hidden) {
    // Recorded before materials() below gives the renderer its own copies; taken afterwards, the
    // list would hold the copies and Stop could not bring the shared look back. Null slots are
    // kept so that positions still match.
    for (vessa::Material* m : renderer->sharedMaterials()) sharedMats.emplace_back(m);
    if (hidden) return;  // switched off, never drawn: no copies to make
    vessa::RenderLedger::MakerScope maker("HouseTransparent");
    vessa::Shader* shader = ShaderManager::Instance().GetShader(kShader);
    for (vessa::Material* copy : renderer->materials()) {
        if (!copy) continue;
        // When the shader is not found, the copies keep the one they have and still get their
        // alpha changed.
        if (shader) copy->set_shader(shader);
        materials.emplace_back(copy);
    }
}

void HouseTransparent::TransparentAction::Play(float deltaTime) {
    vessa::Renderer* r = target.Get();
    if (!r) return;
    if (isHidden) {
        r->set_enabled(false);
        return;
    }
    currentFadeTime += deltaTime;
    // With the default one second, 0.25 s after the first crossing t is 0.25 and alpha is 1 + (0 -
    // 1) * 0.25 = 0.75. A fade time of zero skips the division and goes straight to the final
    // alpha.
    const float t = fadeInTime > 0 ? std::min(currentFadeTime / fadeInTime, 1.0f) : 1.0f;
    const float alpha = 1 + (destTransparent - 1) * t;
    for (auto& ref : materials) {
        if (vessa::Material* m = ref.Get()) {
            // The colour is read back first so that its red, green and blue survive; the alpha
            // alone is replaced.
            vessa::Color c = m->GetColor("_Color");
            c.a = alpha;
            m->SetColor("_Color", c);
        }
    }
}

void HouseTransparent::TransparentAction::Stop() {
    if (vessa::Renderer* r = target.Get()) {
        if (isHidden) {
            r->set_enabled(true);
        } else {
            std::vector<vessa::Material*> own;
            for (auto& m : sharedMats) own.push_back(m.Get());
            r->set_sharedMaterials(own);  // the renderer destroys the copies it made
        }
    }
    // When the renderer is already gone the block above did nothing, so copies that are still
    // alive are destroyed here.
    for (auto& ref : materials)
        if (vessa::Material* m = ref.Get()) vessa::Object::DestroyImmediate(m);
    materials.clear();
}

// ---- TransparentGameObject ----

HouseTransparent::TransparentGameObject::TransparentGameObject(vessa::GameObject* go)
    : target(go), _isshow(go->activeSelf()) {}

void HouseTransparent::TransparentGameObject::Show() {
    if (vessa::GameObject* go = target.Get()) go->SetActive(_isHidden);
}

void HouseTransparent::TransparentGameObject::Restore() {
    // Puts back the flag read in the constructor, which is why an entry has to be built before its
    // first Show.
    if (vessa::GameObject* go = target.Get()) go->SetActive(_isshow);
}

// ---- HouseTransparent ----

int HouseTransparent::GetLayerMask(const std::vector<int>& masks) {
    int mask = 0;
    // Layers 3 and 5 give 8 | 32 = 40; layer 35 gives the same bit as 3, since 35 & 31 is 3.
    for (int m : masks) mask |= scenemath::LayerBit(m);
    return mask;
}

void HouseTransparent::ResetHits() {
    // Clamped before the cast, since a negative int would turn into a huge size_t.
    rayHits.assign(static_cast<size_t>(std::max(hitMaxCount, 0)), vessa::RaycastHit{});
}

void HouseTransparent::Start() {
    // Without a "Housetop" layer the ray meets nothing (not layer -1 & 31 = 31).
    const int roofLayer = vessa::LayerMask::NameToLayer(kLayer);
    layer = roofLayer >= 0 ? GetLayerMask({roofLayer}) : 0;
    // -1 stands for "not set" and has to be replaced before ResetHits, or the buffer would be
    // empty and Update would return early.
    if (hitMaxCount == -1) hitMaxCount = HIT_MAX_COUNT;
    ResetHits();
}

void HouseTransparent::Update() {
    if (!isGradient && !isHidden) return;
    const vessa::Vector3 p = transform()->position() + vessa::Vector3(0, height, 0);
    vessa::Camera* cam = camera.Get();
    if (!cam || rayHits.empty()) return;
    const vessa::Vector3 c = cam->transform()->position();
    const vessa::Vector3 d = (p - c).normalized();
    // The ray ends at the character's point, so with the camera 10 units away it is 110 units
    // long, and roofs up to 100 units behind the camera count too.
    const vessa::Vector3 o = c - d * 100.0f;
    const int hits = vessa::Physics::RaycastNonAlloc(o, d, std::span<vessa::RaycastHit>(rayHits),
                                                     (p - o).magnitude(), layer);

    const float dt = vessa::Time::deltaTime();
    std::map<int, TransparentAction> actions;
    std::map<int, TransparentGameObject> shown;
    // The buffer is reused between frames, so entries from index `hits` on are not results of this
    // cast.
    for (int i = 0; i < hits; ++i) {
        vessa::Collider* col = rayHits[i].collider.Get();
        HouseTop* top = col && col->gameObject() ? col->gameObject()->GetComponent<HouseTop>() : nullptr;
        if (!top || top->showType != HouseTop::ShowType::Transparent) continue;
        for (auto& ref : top->rendererList) {
            vessa::Renderer* r = ref.Get();
            if (!r) continue;
            const int id = r->GetInstanceID();
            if (actions.count(id)) continue;  // listed twice in one pass: played once
            auto old = state_.actionDic.find(id);
            // Moving the old entry keeps its fade time and saved materials. isHidden is read for
            // new entries only, so a change of mode reaches a roof once the ray has left it and
            // come back.
            auto it = old != state_.actionDic.end()
                          ? actions.emplace(id, std::move(old->second)).first
                          : actions.emplace(id, TransparentAction(r, isHidden)).first;
            // An entry left behind would be stopped below although its roof is still crossed.
            if (old != state_.actionDic.end()) state_.actionDic.erase(old);
            it->second.Play(dt);
        }
        for (auto& ref : top->showList) {
            vessa::GameObject* go = ref.Get();
            if (!go) continue;
            const int id = go->GetInstanceID();
            if (shown.count(id)) continue;
            auto old = state_.gameDic.find(id);
            auto it = old != state_.gameDic.end() ? shown.emplace(id, std::move(old->second)).first
                                                  : shown.emplace(id, TransparentGameObject(go)).first;
            if (old != state_.gameDic.end()) state_.gameDic.erase(old);
            it->second.Show();
        }
    }
    for (auto& [id, action] : state_.actionDic) action.Stop();
    state_.actionDic = std::move(actions);
    for (auto& [id, entry] : state_.gameDic) entry.Restore();
    state_.gameDic = std::move(shown);
}

void HouseTransparent::OnDestroy() {
    for (auto& [id, action] : state_.actionDic) {
        action.Stop();
        // In fade mode Stop leaves the enabled flag alone, so the renderer is switched on here in
        // either mode.
        if (vessa::Renderer* r = action.target.Get()) r->set_enabled(true);
    }
    state_.actionDic.clear();
    for (auto& [id, entry] : state_.gameDic) entry.Restore();
    state_.gameDic.clear();
}
