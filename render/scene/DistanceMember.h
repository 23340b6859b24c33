// The member side of the distance show/hide families: one template over what a member switches
// (its whole object, or its object's renderer) and which side of the distance shows it (near: at
// most the distance; far: at least the distance; exactly at it both show). The eight script classes
// (Game.Vek.DynamicCull*, Game.Vek.DynamicFarVisuable*) are thin named instances of this and of
// DistanceGroup.
//
// An object member remembers its object's authored active flag and puts it back on release. The
// flag is taken when the member is first collected (also for an object that is inactive then, whose
// member only wakes later), and waking never overwrites it, so a release leaves every child as it was
// authored, whatever the culling did meanwhile. A renderer member takes its renderer when it wakes
// and switches itself off without one; its release switches the renderer on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

template <bool ForRenderer, bool Far>
class DistanceMember : public vessa::Behaviour {
    VESSA_OBJECT(DistanceMember, vessa::Behaviour)
public:
    vessa::Ref<vessa::GameObject> role;
    float checkTime = 1;                 // copied from the parent; not used by the member
    float distance = 30;                 // cullDistance, or farDistance for the far family
    vessa::Ref<vessa::Renderer> render;  // renderer members only

    // Shows or hides the member by its distance to the role; nothing while switched off or
    // without a role (or, for renderer members, without a renderer).
    void Check() {
        if (!enabled()) return;
        vessa::GameObject* r = role.Get();
        if (!r) return;
        if constexpr (ForRenderer) {
            vessa::Renderer* rend = render.Get();
            if (!rend) return;
            rend->set_enabled(
                Shows(vessa::Vector3::Distance(r->transform()->position(), rend->transform()->position())));
        } else {
            vessa::GameObject* go = gameObject();
            bool show =
                Shows(vessa::Vector3::Distance(r->transform()->position(), go->transform()->position()));
            if (show != go->activeSelf()) go->SetActive(show);
        }
    }
    void EnableMember() {
        set_enabled(true);
        Check();
    }
    void DisableMember() {
        set_enabled(false);
        if constexpr (ForRenderer) {
            if (vessa::Renderer* rend = render.Get()) rend->set_enabled(true);
        } else {
            gameObject()->SetActive(recordedActive_);
        }
    }
    // At collection: the authored active flag, taken once for the member's life.
    void RecordActive(bool active) {
        if (recorded_) return;
        recordedActive_ = active;
        recorded_ = true;
    }
    bool recordedActive() const { return recordedActive_; }

protected:
    DistanceMember() = default;
    DistanceMember(const DistanceMember& o)
        : Behaviour(o), role(o.role), checkTime(o.checkTime), distance(o.distance) {}

    void Awake() override {
        if constexpr (ForRenderer) {
            render = GetComponent<vessa::Renderer>();
            if (!render) set_enabled(false);
        } else {
            if (!recorded_) recordedActive_ = gameObject()->activeSelf();
        }
    }

private:
    bool Shows(float d) const { return Far ? d >= distance : d <= distance; }
    bool recordedActive_ = true;
    bool recorded_ = false;
};
