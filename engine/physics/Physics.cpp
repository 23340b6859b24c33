// The query front end: checks the arguments, syncs the world, walks the bounds tree and hands each
// candidate that passes the layer and trigger filters to a sink that keeps the hits the query
// wants (the nearest, the nearest N, or all).
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace vessa {

namespace {

bool gQueriesHitTriggers = true;

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && gQueriesHitTriggers);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Orders hits by distance, then by collider id so that equal distances do not depend on the order
// colliders were created or registered in.
bool Nearer(float da, int ida, float db, int idb) {
    return da < db || (da == db && ida < idb);
}
int IdOf(const RaycastHit& h) {
    Collider* c = h.collider.Get();
    return c ? c->GetInstanceID() : 0;
}
bool HitLess(const RaycastHit& a, const RaycastHit& b) {
    return Nearer(a.distance, IdOf(a), b.distance, IdOf(b));
}

bool Passes(const Collider* c, int layerMask, bool triggers) {
    if (c->isTrigger() && !triggers) return false;
    const GameObject* go = c->gameObject();
    int layer = go ? go->layer() : 0;
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Keeps the nearest hit; the walk limit shrinks to it.
struct NearestSink {
    RaycastHit best;
    Collider* bestCollider = nullptr;
    void Offer(const RaycastHit& h, Collider* c, float& limit) {
        if (bestCollider &&
            !Nearer(h.distance, c->GetInstanceID(), best.distance, bestCollider->GetInstanceID()))
            return;
        best.point = h.point;
        best.normal = h.normal;
        best.distance = h.distance;
        best.triangleIndex = h.triangleIndex;
        bestCollider = c;
        limit = h.distance;
    }
};

// Keeps the nearest results.size() hits in the caller's buffer; once it is full the walk limit is
// the farthest hit kept.
struct BufferSink {
    std::span<RaycastHit> out;
    size_t count = 0;
    void Offer(const RaycastHit& h, Collider* c, float& limit) {
        if (out.empty()) return;
        size_t slot = count;
        if (count == out.size()) {
            slot = Farthest();
            if (!Nearer(h.distance, c->GetInstanceID(), out[slot].distance, IdOf(out[slot]))) return;
        } else {
            ++count;
        }
        Store(out[slot], h, c);
        if (count == out.size()) limit = out[Farthest()].distance;
    }
    size_t Farthest() const {
        size_t f = 0;
        for (size_t i = 1; i < count; ++i)
            if (HitLess(out[f], out[i])) f = i;
        return f;
    }
    static void Store(RaycastHit& dst, const RaycastHit& h, Collider* c) {
        dst.point = h.point;
        dst.normal = h.normal;
        dst.distance = h.distance;
        dst.triangleIndex = h.triangleIndex;
        dst.collider = c;
    }
    int Finish() {
        std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), HitLess);
        return static_cast<int>(count);
    }
};

struct AllSink {
    std::vector<RaycastHit> hits;
    void Offer(const RaycastHit& h, Collider* c, float&) {
        hits.push_back(h);
        hits.back().collider = c;
    }
};

// Walks the ray; the sink decides what to keep.
template <class Sink>
void WalkRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q, Sink& sink) {
    Ray ray(origin, direction);
    if (!Finite(origin) || !(ray.direction.sqrMagnitude() > 0.5f) || !(maxDistance >= 0)) return;
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.Sync();
    bool triggers = HitsTriggers(q);
    const auto& colliders = world.colliders();
    world.tree().Raycast(ray.origin, ray.direction, maxDistance, Vector3::zero(), [&](int i, float& limit) {
        Collider* c = colliders[i];
        if (!Passes(c, layerMask, triggers)) return;
        RaycastHit h;
        if (c->RaycastSynced(ray, limit, h)) sink.Offer(h, c, limit);
    });
}

template <class Sink>
void WalkBox(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
             const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q,
             Sink& sink) {
    Vector3 dir = direction.normalized();
    if (!Finite(center) || !Finite(halfExtents) || !(dir.sqrMagnitude() > 0.5f) || !(maxDistance >= 0))
        return;
    Quaternion rot = Quaternion::Normalize(orientation);
    Vector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    ConvexShape box = ConvexShape::OrientedBox(center, half, rot);
    Vector3 ax = rot * Vector3(half.x, 0, 0), ay = rot * Vector3(0, half.y, 0),
            az = rot * Vector3(0, 0, half.z);
    Bounds boxBounds;
    boxBounds.center = center;
    boxBounds.extents = Vector3(std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                                std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                                std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z));
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.Sync();
    bool triggers = HitsTriggers(q);
    const auto& colliders = world.colliders();
    world.tree().Raycast(center, dir, maxDistance, boxBounds.extents, [&](int i, float& limit) {
        Collider* c = colliders[i];
        if (!Passes(c, layerMask, triggers)) return;
        RaycastHit h;
        if (c->SweepSynced(box, boxBounds, dir, limit, h)) sink.Offer(h, c, limit);
    });
}

bool TakeNearest(NearestSink& sink, RaycastHit* hitInfo) {
    if (!sink.bestCollider) return false;
    if (hitInfo) {
        *hitInfo = sink.best;
        hitInfo->collider = sink.bestCollider;
    }
    return true;
}

}  // namespace

bool Physics::queriesHitTriggers() {
    return gQueriesHitTriggers;
}
void Physics::set_queriesHitTriggers(bool on) {
    gQueriesHitTriggers = on;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    NearestSink sink;
    WalkRay(origin, direction, maxDistance, layerMask, triggers, sink);
    return TakeNearest(sink, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    NearestSink sink;
    WalkRay(origin, direction, maxDistance, layerMask, triggers, sink);
    return TakeNearest(sink, &hitInfo);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    AllSink sink;
    WalkRay(origin, direction, maxDistance, layerMask, triggers, sink);
    std::sort(sink.hits.begin(), sink.hits.end(), HitLess);
    return std::move(sink.hits);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    BufferSink sink{results};
    WalkRay(origin, direction, maxDistance, layerMask, triggers, sink);
    return sink.Finish();
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    NearestSink sink;
    WalkBox(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, sink);
    return TakeNearest(sink, nullptr);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hitInfo, const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    NearestSink sink;
    WalkBox(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, sink);
    return TakeNearest(sink, &hitInfo);
}

int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    BufferSink sink{results};
    WalkBox(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, sink);
    return sink.Finish();
}

}  // namespace vessa
