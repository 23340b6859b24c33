#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"

namespace vessa {

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->worldSlot >= 0) return;
    c->worldSlot = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    membershipChanged_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->worldSlot < 0) return;
    int slot = c->worldSlot;
    Collider* last = colliders_.back();
    colliders_[slot] = last;
    last->worldSlot = slot;
    colliders_.pop_back();
    c->worldSlot = -1;
    membershipChanged_ = true;
}

void PhysicsWorld::Sync() {
    for (Collider* c : colliders_) c->SyncShape();
    size_t n = colliders_.size();
    bool moved = false;
    if (membershipChanged_) {
        bounds_.resize(n);
        versions_.resize(n);
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = colliders_[i]->shapeVersion();
        if (membershipChanged_ || versions_[i] != v) {
            versions_[i] = v;
            bounds_[i] = colliders_[i]->worldBounds();
            moved = true;
        }
    }
    if (!moved && !membershipChanged_) return;
    if (membershipChanged_ || refits_ >= kRefitsBeforeRebuild) {
        tree_.Build(bounds_);
        refits_ = 0;
        membershipChanged_ = false;
    } else {
        tree_.Refit(bounds_);
        ++refits_;
    }
}

}  // namespace vessa
