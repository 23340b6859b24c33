// The parent side of the distance show/hide families: on the root of a group it collects the
// members (object groups: the child objects down to `maxDepth` levels; renderer groups: every
// renderer of the subtree, inactive ones included), hands each the role and the distance, and checks
// them all every `checkTime` seconds while culling is on. Collection and release walk over frames,
// one routine per subtree level, each handling `maxHandlePerFrame` + 1 members in its first frame and
// `maxHandlePerFrame` in each later one (120 children: 51, 50, 19), or all at once (the immediate
// forms).
//
// Every enable or disable stops the group's walks still running before it starts its own, so a
// release never races a collection that would cull children after it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "launcher/scene/GameObjectExtend.h"
#include "script_api/idpool/CSGameIDPool.h"

template <class Member, bool ForRenderer>
class DistanceGroup : public vessa::Behaviour {
    VESSA_OBJECT(DistanceGroup, vessa::Behaviour)
public:
    // Members a walk handles before it pauses for a frame; 0 or less: no pause. One per class.
    static inline int maxHandlePerFrame = 50;

    vessa::Ref<vessa::GameObject> role;
    float checkTime = 1;
    float distance = 30;  // cullDistance, or farDistance for the far family
    int maxDepth = 1;     // object groups: 1 (or less) = direct children only
    bool bEnable = false;
    float checkTick = 0;
    std::vector<vessa::Ref<Member>> childList;

    void SetRole(vessa::GameObject* obj) { role = obj; }
    void SetRoleByID(int instanceID) {
        role = Game::Vek::CSGameIDPool::Instance().GetGameObjectLazy(instanceID);
    }

    void EnableChildren(bool immediate) {
        bEnable = true;
        if (!Live()) return;  // collected when the parent is next enabled
        StopWalks();
        childList.clear();
        Walk(immediate, true);
    }
    void DisableChildren(bool immediate) {
        bEnable = false;
        if (!Live()) return;  // members keep their last state and stay listed
        StopWalks();
        childList.clear();
        Walk(immediate, false);
    }
    void ForceCheck() {
        if (!bEnable) return;
        checkTick = 0;
        CheckAll();
    }
    // Walk routines still running, for tests.
    size_t runningWalks() const {
        size_t n = 0;
        for (auto& h : walks_) n += h.valid() && !h.IsDone();
        return n;
    }

protected:
    DistanceGroup() = default;
    DistanceGroup(const DistanceGroup& o)
        : Behaviour(o), role(o.role), checkTime(o.checkTime), distance(o.distance), maxDepth(o.maxDepth) {}

    void OnEnable() override {
        if (!bEnable) return;
        StopWalks();
        childList.clear();
        Walk(false, true);
    }
    void Update() override {
        if (!bEnable) return;
        checkTick += vessa::Time::deltaTime();
        if (checkTick >= checkTime) {
            checkTick = 0;
            CheckAll();
        }
    }

private:
    bool Live() const { return gameObject()->activeInHierarchy() && enabled(); }

    void CheckAll() {
        // A member's check may switch objects; walk a copy of the handles.
        auto members = childList;
        for (auto& m : members)
            if (Member* member = m.Get()) member->Check();
    }

    // Collecting (add) or releasing one object or renderer's member.
    void Handle(vessa::GameObject* go, bool add) {
        if (!add) {
            if (Member* m = go->GetComponent<Member>()) m->DisableMember();
            return;
        }
        const bool wasActive = go->activeSelf();
        Member* m = GameObjectExtend::TryGetComponent<Member>(go);
        if (!m) return;
        m->RecordActive(wasActive);
        childList.emplace_back(m);
        m->checkTime = checkTime;
        m->role = role;
        m->distance = distance;
        m->EnableMember();
    }

    void Walk(bool immediate, bool add) {
        vessa::GameObject* root = gameObject();
        if constexpr (ForRenderer) {
            if (immediate) {
                for (vessa::Renderer* r : root->template GetComponentsInChildren<vessa::Renderer>(true))
                    if (r) Handle(r->gameObject(), add);
            } else {
                StartWalk(WalkRenderers(add));
            }
        } else {
            if (immediate) {
                WalkNow(root, 0, add);
            } else {
                StartWalk(WalkChildren(vessa::Ref<vessa::GameObject>(root), 0, add));
            }
        }
    }

    void StartWalk(vessa::Routine r) {
        std::erase_if(walks_, [](const vessa::RoutineHandle& h) { return !h.valid() || h.IsDone(); });
        vessa::RoutineHandle h = StartCoroutine(std::move(r), "DistanceWalk");
        if (h.valid() && !h.IsDone()) walks_.push_back(std::move(h));
    }
    void StopWalks() {
        auto walks = std::move(walks_);
        walks_.clear();
        for (auto& h : walks)
            if (h.valid() && !h.IsDone()) StopCoroutine(h);
    }

    bool Deeper(int depth) const { return maxDepth > 0 && depth + 1 < maxDepth; }

    void WalkNow(vessa::GameObject* obj, int depth, bool add) {
        vessa::Ref<vessa::GameObject> ref(obj);
        for (int i = 0; ref && i < obj->transform()->childCount(); ++i) {
            vessa::Ref<vessa::GameObject> child(obj->transform()->GetChild(i)->gameObject());
            Handle(child.Get(), add);
            if (child && Deeper(depth)) WalkNow(child.Get(), depth + 1, add);
        }
    }

    // The first frame handles maxHandlePerFrame + 1 children, each later frame maxHandlePerFrame.
    vessa::Routine WalkChildren(vessa::Ref<vessa::GameObject> obj, int depth, bool add) {
        if (!obj || obj->transform()->childCount() == 0) co_return;
        int budget = maxHandlePerFrame + 1;
        for (int i = 0; obj && i < obj->transform()->childCount(); ++i) {
            vessa::Ref<vessa::GameObject> child(obj->transform()->GetChild(i)->gameObject());
            Handle(child.Get(), add);
            if (maxHandlePerFrame > 0 && --budget <= 0) {
                budget = maxHandlePerFrame;
                co_await vessa::WaitForNextFrame();
            }
            if (child && Deeper(depth)) StartWalk(WalkChildren(child, depth + 1, add));
        }
        co_await vessa::WaitForNextFrame();
    }

    vessa::Routine WalkRenderers(bool add) {
        std::vector<vessa::Ref<vessa::Renderer>> renderers;
        for (vessa::Renderer* r : gameObject()->template GetComponentsInChildren<vessa::Renderer>(true))
            renderers.emplace_back(r);
        if (renderers.empty()) co_return;
        int budget = maxHandlePerFrame + 1;
        for (auto& ref : renderers) {
            vessa::Renderer* r = ref.Get();
            if (!r) continue;
            Handle(r->gameObject(), add);
            if (maxHandlePerFrame > 0 && --budget <= 0) {
                budget = maxHandlePerFrame;
                co_await vessa::WaitForNextFrame();
            }
        }
        co_await vessa::WaitForNextFrame();
    }

    std::vector<vessa::RoutineHandle> walks_;
};
