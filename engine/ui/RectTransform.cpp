#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/UIBehaviour.h"

namespace vessa {

namespace {

RectTransform* AsRect(Transform* t) {
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Pre-order list of this element and its rectangle descendants (a plain transform ends a branch:
// rectangles below it do not depend on ours).
void Collect(RectTransform* rt, std::vector<RectTransform*>& out) {
    out.push_back(rt);
    for (Transform* c : rt->children())
        if (RectTransform* r = AsRect(c)) Collect(r, out);
}

}  // namespace

Rect RectTransform::parentRect() const {
    RectTransform* p = AsRect(parent());
    return p ? p->rect() : Rect();
}

void RectTransform::Sync() const {
    Vector3 local = localPosition();
    if (synced_ && local.Equals(lastLocal_)) return;
    Rect pr = parentRect();
    Vector2 ref = pr.position() + Vector2::Scale(pr.size(), Lerp2(anchorMin_, anchorMax_, pivot_));
    anchoredPosition_ = Vector2(local.x, local.y) - ref;
    lastLocal_ = local;
    synced_ = true;
}

void RectTransform::Apply() {
    Rect pr = parentRect();
    Vector2 ref = pr.position() + Vector2::Scale(pr.size(), Lerp2(anchorMin_, anchorMax_, pivot_));
    Vector2 p = ref + anchoredPosition_;
    Vector3 local(p.x, p.y, localPosition().z);
    if (!local.Equals(localPosition())) set_localPosition(local);
    lastLocal_ = localPosition();
    synced_ = true;
}

template <class F>
void RectTransform::Change(F&& mutate, bool forceNotify) {
    std::vector<RectTransform*> tree;
    Collect(this, tree);
    std::vector<Rect> before;
    before.reserve(tree.size());
    for (RectTransform* r : tree) {
        r->Sync();
        before.push_back(r->rect());
    }
    mutate();
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->Apply();
        Rect now = tree[i]->rect();
        if ((forceNotify && i == 0) || !(now == before[i])) tree[i]->NotifyDimensions();
    }
}

void RectTransform::NotifyDimensions() {
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
    for (auto& r : comps) {
        auto* ui = dynamic_cast<UIBehaviour*>(r.Get());
        if (!ui) continue;
        try {
            ui->OnRectTransformDimensionsChange();
        } catch (...) {
            Debug::LogCurrentException(ui->GetType().name + ".OnRectTransformDimensionsChange");
        }
    }
}

void RectTransform::set_anchorMin(const Vector2& v) {
    if (v.Equals(anchorMin_)) return;
    Change([&] { anchorMin_ = v; });
}
void RectTransform::set_anchorMax(const Vector2& v) {
    if (v.Equals(anchorMax_)) return;
    Change([&] { anchorMax_ = v; });
}
void RectTransform::set_pivot(const Vector2& v) {
    if (v.Equals(pivot_)) return;
    Change([&] { pivot_ = v; });
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    if (v.Equals(sizeDelta_)) return;
    Change([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::set_anchoredPosition(const Vector2& v) {
    Sync();
    anchoredPosition_ = v;
    Apply();  // the rectangle keeps its size: the subtree is not affected
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    Sync();
    anchoredPosition_ = Vector2(v.x, v.y);
    Vector3 local = localPosition();
    set_localPosition(Vector3(local.x, local.y, v.z));
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMin(const Vector2& v) {
    Change([&] {
        Vector2 offset = v - (anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_));
        sizeDelta_ -= offset;
        anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    });
}

void RectTransform::set_offsetMax(const Vector2& v) {
    Change([&] {
        Vector2 offset = v - (anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
        sizeDelta_ += offset;
        anchoredPosition_ += Vector2::Scale(offset, pivot_);
    });
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vector2 size = Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Sync();
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Change([&] { sizeDelta_[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    Change([&] {
        float anchor = end ? 1.0f : 0.0f;
        anchorMin_[axis] = anchor;
        anchorMax_[axis] = anchor;
        sizeDelta_[axis] = size;
        anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    });
}

void RectTransform::ForceUpdateRectTransforms() {
    Change([] {}, true);
}

void RectTransform::OnTransformParentChanged() {
    // A move that kept the local position keeps the anchored values, so the element takes its
    // place in the new parent; a move that kept the world pose keeps that pose.
    Vector3 local = localPosition();
    if (synced_ && local.Equals(lastLocal_)) {
        Change([] {}, true);
    } else {
        Sync();
        NotifyDimensions();
    }
}

}  // namespace vessa
