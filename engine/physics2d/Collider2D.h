// 2D collider shapes for point tests: a shape in its object's local XY plane, moved by `offset`,
// carried by the object's transform into the world; a world point is tested by its x and y. Only an
// enabled collider on an active object contains anything. There is no simulation and no broad
// phase: callers ask one collider at a time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace vessa {

class Collider2D : public Behaviour {
    VESSA_OBJECT(Collider2D, Behaviour)
public:
    const Vector2& offset() const { return offset_; }
    void set_offset(const Vector2& v) { offset_ = v; }

    // Whether the shape contains the world point (x, y); the edge counts as inside.
    bool OverlapPoint(const Vector2& worldPoint) const;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    // The test in the object's local plane, offset already removed.
    virtual bool ContainsLocal(const Vector2& local) const = 0;

private:
    Vector2 offset_;
};

class BoxCollider2D : public Collider2D {
    VESSA_OBJECT(BoxCollider2D, Collider2D)
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    const Vector2& size() const { return size_; }
    void set_size(const Vector2& v) { size_ = v; }

protected:
    bool ContainsLocal(const Vector2& local) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
    VESSA_OBJECT(CircleCollider2D, Collider2D)
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; }

protected:
    bool ContainsLocal(const Vector2& local) const override;

private:
    float radius_ = 0.5f;
};

// Enters the collider types into the type registry (creation by name, templates).
void RegisterPhysics2DTypes();

}  // namespace vessa
