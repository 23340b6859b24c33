#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace {

bool s_rebuilding = false;

std::vector<Ref<RectTransform>>& Marked() {
    static std::vector<Ref<RectTransform>> marked;
    return marked;
}

bool Live(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : (c->gameObject() && c->gameObject()->activeInHierarchy());
}

RectTransform* AsRect(Transform* t) {
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

template <class I>
bool HasLive(const Transform* t) {
    if (!t || !t->gameObject()) return false;
    for (Component* c : t->gameObject()->components())
        if (dynamic_cast<I*>(c) && Live(c)) return true;
    return false;
}

RectTransform* LayoutRoot(RectTransform* rect) {
    RectTransform* root = rect;
    while (RectTransform* p = AsRect(root->parent())) {
        if (!HasLive<ILayoutGroup>(p)) break;
        root = p;
    }
    return root;
}

template <class I, class F>
void Each(RectTransform* rect, F&& fn) {
    std::vector<Ref<Component>> comps(rect->gameObject()->components().begin(), rect->gameObject()->components().end());
    for (auto& r : comps) {
        Component* c = r.Get();
        auto* i = c ? dynamic_cast<I*>(c) : nullptr;
        if (!i || !Live(c)) continue;
        try {
            fn(*i);
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + " layout");
        }
    }
}

// Children first: a group needs its children's sizes.
template <class F>
void Calculate(RectTransform* rect, F&& fn) {
    if (!rect || !rect->gameObject() || !rect->gameObject()->activeInHierarchy()) return;
    if (HasLive<ILayoutGroup>(rect)) {
        auto kids = rect->children();
        for (Transform* c : kids) Calculate(AsRect(c), fn);
    }
    Each<ILayoutElement>(rect, fn);
}

// Parents first: a group sets its children, which may then lay out theirs.
template <class F>
void Control(RectTransform* rect, F&& fn) {
    if (!rect || !rect->gameObject() || !rect->gameObject()->activeInHierarchy()) return;
    Each<ILayoutSelfController>(rect, fn);
    std::vector<Ref<Component>> comps(rect->gameObject()->components().begin(), rect->gameObject()->components().end());
    for (auto& r : comps) {
        Component* c = r.Get();
        auto* ctl = c ? dynamic_cast<ILayoutController*>(c) : nullptr;
        if (!ctl || dynamic_cast<ILayoutSelfController*>(c) || !Live(c)) continue;
        try {
            fn(*ctl);
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + " layout");
        }
    }
    auto kids = rect->children();
    for (Transform* c : kids) Control(AsRect(c), fn);
}

void Rebuild(RectTransform* root) {
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || s_rebuilding) return;
    RectTransform* root = LayoutRoot(rect);
    if (root == rect && !HasLive<ILayoutController>(root)) return;
    for (auto& m : Marked())
        if (m.Get() == root) return;
    Marked().emplace_back(root);
    CanvasUpdateRegistry::EnsureInstalled();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || s_rebuilding) return;
    s_rebuilding = true;
    Rebuild(layoutRoot);
    s_rebuilding = false;
}

void LayoutRebuilder::RebuildAll() {
    if (s_rebuilding) return;
    std::vector<Ref<RectTransform>> roots;
    auto add = [&](RectTransform* r) {
        if (!r) return;
        for (auto& x : roots)
            if (x.Get() == r) return;
        roots.emplace_back(r);
    };
    for (auto& m : Marked()) add(m.Get());
    Marked().clear();
    auto controllers = detail::Registry().layoutControllers;
    for (Component* c : controllers)
        if (RectTransform* r = Live(c) ? AsRect(c->transform()) : nullptr) add(LayoutRoot(r));
    std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) {
        if (!a || !b) return static_cast<bool>(a) && !b;
        return Depth(a.Get()) < Depth(b.Get());
    });
    s_rebuilding = true;
    for (auto& r : roots)
        if (RectTransform* rt = r.Get()) Rebuild(rt);
    s_rebuilding = false;
}

void LayoutRebuilder::AddController(Component* c) {
    detail::ListAdd(detail::Registry().layoutControllers, c);
    CanvasUpdateRegistry::EnsureInstalled();
}

void LayoutRebuilder::RemoveController(Component* c) { detail::ListRemove(detail::Registry().layoutControllers, c); }

}  // namespace vessa
