// Position, rotation and scale of a game object, and its place in the hierarchy (parent and ordered
// children). Local values are stored; world values are derived through the parent chain. Changing
// the parent moves the object between scene roots and may change its active-in-hierarchy state.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vessa {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
    VESSA_OBJECT(Transform, Component)
public:
    Transform() = default;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& v) { localPosition_ = v; Changed(); }
    const Quaternion& localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q) { localRotation_ = Quaternion::Normalize(q); Changed(); }
    const Vector3& localScale() const { return localScale_; }
    void set_localScale(const Vector3& v) { localScale_ = v; Changed(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const;
    void set_position(const Vector3& v);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(const Vector3& v) { set_rotation(Quaternion::LookRotation(v)); }
    void set_up(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void set_right(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::right(), v)); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Conversions.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Motion.
    void Translate(const Vector3& t, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void set_parent(Transform* p) { SetParent(p, true); }
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local pose is.
    // Refuses (with an error line) a parent that is this transform or one of its descendants.
    bool SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name or by "a/b/c" path below this transform, inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    int hierarchyCount() const;

    bool hasChanged = true;
    // Counts pose and parent changes of every transform: while it reads the same, no world pose
    // anywhere has changed (caches of world-space values compare it). Main thread only.
    static uint64_t poseEpoch() { return poseEpoch_; }

protected:
    Transform(const Transform& o)
        : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}
    void Changed() {
        hasChanged = true;
        ++poseEpoch_;
    }
    // Takes over pose and hierarchy from the transform this one replaces (see GameObject).
    void TakeOver(Transform& old);

private:
    friend class GameObject;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline uint64_t poseEpoch_ = 0;
};

}  // namespace vessa
