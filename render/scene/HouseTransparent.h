// Roof fading: on the player character's object, casts a ray every frame from 100 units behind the
// camera to a point `height` above the character, against the "Housetop" layer. Every roof (HouseTop of
// type Transparent) that the ray crosses is faded out over one second through per-renderer copies of
// its materials with the shader "Hidden/OcclusionTransparent" (the "_Color" alpha), or switched off in
// hidden mode, and its show list is shown; a roof the ray no longer crosses gets its own shared
// materials back at once (its copies are destroyed then) or is switched on again, and the show-list
// objects get their own active flags back. Hidden mode makes no copies. Destroying the component
// restores every roof and show-list object it still holds. Main thread.
#pragma once

#include <map>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

class HouseTransparent : public vessa::Behaviour {
    VESSA_OBJECT(HouseTransparent, vessa::Behaviour)
public:
    static constexpr const char* kShader = "Hidden/OcclusionTransparent";
    static constexpr const char* kLayer = "Housetop";

    // One crossed roof renderer.
    class TransparentAction {
    public:
        TransparentAction(vessa::Renderer* renderer, bool hidden);
        // Hidden: the renderer off. Otherwise the copies' alpha from 1 towards `destTransparent`.
        void Play(float deltaTime);
        // The roof's own look back: renderer on (hidden) or its shared materials, copies destroyed.
        void Stop();

        vessa::Ref<vessa::Renderer> target;
        std::vector<vessa::Ref<vessa::Material>> sharedMats;
        std::vector<vessa::Ref<vessa::Material>> materials;  // the renderer's copies (none when hidden)
        float destTransparent = 0;
        float fadeInTime = 1;
        float currentFadeTime = 0;
        bool isHidden = false;
    };

    // One show-list object shown while its roof is crossed.
    class TransparentGameObject {
    public:
        explicit TransparentGameObject(vessa::GameObject* go);
        void Show();
        void Restore();

        vessa::Ref<vessa::GameObject> target;
        bool _isshow = false;   // its own active flag when first shown
        bool _isHidden = true;  // the state to show
    };

    static inline int HIT_MAX_COUNT = 100;

    HouseTransparent() = default;

    // Bit (m AND 31) for each layer number m; an empty list gives 0.
    static int GetLayerMask(const std::vector<int>& masks);
    // A new hit buffer of `hitMaxCount` entries (none for a negative count).
    void ResetHits();

    bool isGradient = true;
    bool isHidden = false;
    float height = 1;
    int layer = 0;
    vessa::Ref<vessa::Camera> camera;
    std::vector<vessa::RaycastHit> rayHits;
    int hitMaxCount = -1;

    // Roofs and show-list objects currently crossed, by instance id.
    const std::map<int, TransparentAction>& actionDic() const { return state_.actionDic; }
    const std::map<int, TransparentGameObject>& gameDic() const { return state_.gameDic; }

    void Update() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        std::map<int, TransparentAction> actionDic;
        std::map<int, TransparentGameObject> gameDic;
    };
    State state_;
};
