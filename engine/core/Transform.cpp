#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(const Vector3& v) {
    set_localPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_; }

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 v = localRotation_ * Mul(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(localRotation_) * (local - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Mul(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    return Div(Quaternion::Inverse(localRotation_) * local, localScale_);
}

void Transform::Translate(const Vector3& t, Space space) {
    if (space == Space::World) {
        set_position(position() + t);
    } else {
        set_position(position() + TransformDirection(t));
    }
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) {
        set_localRotation(localRotation_ * q);
    } else {
        Quaternion world = rotation();
        set_rotation(q * world);
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject() && c->gameObject()->name() == seg) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    if (!other) return false;
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    if (gameObject() && gameObject()->scene_) {
        auto& r = gameObject()->scene_->roots_;
        return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
    }
    return 0;
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& v, T* item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (gameObject() && gameObject()->scene_) {
        MoveTo(gameObject()->scene_->roots_, gameObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

int Transform::hierarchyCount() const {
    int n = 1;
    for (Transform* c : children_) n += c->hierarchyCount();
    return n;
}

bool Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return true;
    if (p && p->IsChildOf(this)) {
        Debug::LogError("Cannot make a transform a child of itself or of one of its children");
        return false;
    }
    GameObject* go = gameObject();
    if (!go) return false;
    if (p && (p->IsDestroyed() || !p->gameObject())) return false;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Transform* old = parent_;
    if (old) {
        std::erase(old->children_, this);
    } else if (go->scene_) {
        std::erase(go->scene_->roots_, go);
    }
    parent_ = p;
    Scene* scene = nullptr;
    if (p) {
        p->children_.push_back(this);
        scene = p->gameObject()->scene_;
    } else {
        World* w = World::Current();
        scene = go->scene_ ? go->scene_ : (w ? w->activeScene() : nullptr);
        if (scene) scene->roots_.push_back(go);
    }
    // The whole subtree belongs to the new scene.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()) t->gameObject()->scene_ = scene;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        set_localScale(Div(ws, ps));
    }
    Changed();
    go->RefreshActive();
    for (Component* c : go->components_) {
        try {
            c->OnTransformParentChanged();
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + ".OnTransformParentChanged");
        }
    }
    for (Transform* t : {old, p}) {
        if (!t || !t->gameObject()) continue;
        for (Component* c : t->gameObject()->components_) {
            try {
                c->OnTransformChildrenChanged();
            } catch (...) {
                Debug::LogCurrentException(c->GetType().name + ".OnTransformChildrenChanged");
            }
        }
    }
    return true;
}

void Transform::TakeOver(Transform& old) {
    localPosition_ = old.localPosition_;
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
    parent_ = old.parent_;
    children_ = std::move(old.children_);
    old.children_.clear();
    for (Transform* c : children_) c->parent_ = this;
    if (parent_) std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
    old.parent_ = nullptr;
    Changed();
}

}  // namespace vessa
