// PhysicsWorld: the registry of enabled colliders and the broad phase the queries walk. Colliders
// add and remove themselves as they are enabled and disabled. Before each query, Sync brings every
// collider's world shape up to date (a cheap pose comparison for those that did not move) and then
// fixes the bounds tree: rebuilt when colliders came or went, refitted when some only moved (and
// rebuilt after many refits, which let the tree's boxes grow loose). Main thread only; one world
// for the process, as there is one engine World at a time.
#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/BoundsTree.h"

namespace vessa {

class Collider;

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();

    void Add(Collider* c);
    void Remove(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void Sync();
    const BoundsTree& tree() const { return tree_; }

private:
    static constexpr int kRefitsBeforeRebuild = 64;
    std::vector<Collider*> colliders_;
    std::vector<Bounds> bounds_;      // parallel to colliders_, what the tree was built from
    std::vector<uint32_t> versions_;  // parallel to colliders_, the shape versions bounds_ holds
    BoundsTree tree_;
    bool membershipChanged_ = true;
    int refits_ = 0;
};

}  // namespace vessa
