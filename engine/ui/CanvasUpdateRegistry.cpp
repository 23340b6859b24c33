#include "engine/ui/CanvasUpdateRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/input/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace detail {
UIRegistry& Registry() {
    static UIRegistry r;
    return r;
}
}  // namespace detail

namespace {

bool s_layout = false, s_graphics = false, s_performing = false;
int s_passes = 0;

template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<T*>& list) {
    return std::vector<Ref<T>>(list.begin(), list.end());
}

template <class F>
void Guard(const char* what, F&& fn) {
    try {
        fn();
    } catch (...) {
        Debug::LogCurrentException(what);
    }
}

bool Intersect(Rect& acc, const Rect& r) {
    float x0 = std::max(acc.xMin(), r.xMin()), y0 = std::max(acc.yMin(), r.yMin());
    float x1 = std::min(acc.xMax(), r.xMax()), y1 = std::min(acc.yMax(), r.yMax());
    if (x1 < x0 || y1 < y0) return false;
    acc = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

// The masks above a maskable graphic (up to its root canvas), intersected in root-canvas space.
void ClipGraphic(MaskableGraphic* g) {
    if (!g->maskable()) {
        g->SetClipRect(Rect(), false);
        g->Cull(IClippable::kNoClip, true);
        return;
    }
    Canvas* canvas = g->canvas();
    if (!canvas) return;
    Canvas* root = canvas->rootCanvas();
    Transform* space = root->transform();
    bool any = false, valid = true;
    Rect clip;
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) {
        Rect r;
        bool found = false;
        if (auto* m = t->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) {
            r = m->canvasRect();
            found = true;
        } else if (auto* mk = t->GetComponent<Mask>(); mk && mk->MaskEnabled()) {
            r = RectTransformUtility::RectInSpaceOf(mk->rectTransform(), space);
            found = true;
        }
        if (found) {
            if (!any) {
                clip = r;
                any = true;
            } else if (!Intersect(clip, r)) {
                valid = false;
            }
        }
        if (t == space) break;
    }
    if (!any) {
        g->SetClipRect(Rect(), false);
        g->Cull(IClippable::kNoClip, true);
        return;
    }
    g->SetClipRect(clip, valid);
    g->Cull(clip, valid);
}

float InheritedAlpha(const Graphic* g) {
    float a = 1;
    for (Transform* t = g->transform(); t; t = t->parent()) {
        for (Component* c : t->gameObject()->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c);
            if (!group || !group->enabled()) continue;
            a *= group->alpha();
            if (group->ignoreParentGroups()) return a;
        }
    }
    return a;
}

// Numbers the drawn graphics of one canvas in hierarchy order; nested canvases number their own.
void NumberCanvas(Transform* t, const Canvas* canvas, int& next) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != canvas && c->isActiveAndEnabled()) return;
    for (Component* comp : go->components()) {
        auto* g = dynamic_cast<Graphic*>(comp);
        if (!g || !g->isActiveAndEnabled()) continue;
        CanvasRenderer* cr = g->canvasRenderer();
        int d = (cr && !cr->cull()) ? next++ : -1;
        g->SetRebuildDepth(d);
        if (cr) {
            cr->set_absoluteDepth(d);
            cr->SetInheritedAlpha(InheritedAlpha(g));
        }
    }
    auto kids = t->children();
    for (Transform* k : kids) NumberCanvas(k, canvas, next);
}

FrameHooks& Hooks() {
    static FrameHooks hooks([](Player& p) {
        // Before the cameras (order 0), so they see this frame's UI.
        p.AddHook(PlayerPhase::Render, [] { CanvasUpdateRegistry::PerformUpdate(); }, -100);
    });
    return hooks;
}

}  // namespace

void CanvasUpdateRegistry::EnsureInstalled() { Hooks().Ensure(); }
bool CanvasUpdateRegistry::IsRebuildingLayout() { return s_layout; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return s_graphics; }
int CanvasUpdateRegistry::passCount() { return s_passes; }

void CanvasUpdateRegistry::PerformUpdate() {
    if (s_performing) return;
    s_performing = true;
    auto& reg = detail::Registry();

    for (auto& r : Snapshot(reg.scalers))
        if (CanvasScaler* s = r.Get()) Guard("CanvasScaler.Handle", [&] { s->Handle(); });
    for (auto& r : Snapshot(reg.canvases))
        if (Canvas* c = r.Get()) Guard("Canvas rect", [&] { c->UpdateRootRect(); });

    s_layout = true;
    Guard("layout rebuild", [] { LayoutRebuilder::RebuildAll(); });
    s_layout = false;

    for (auto& r : Snapshot(reg.graphics)) {
        auto* mg = dynamic_cast<MaskableGraphic*>(r.Get());
        if (mg && mg->isActiveAndEnabled()) Guard("clipping", [&] { ClipGraphic(mg); });
    }
    for (auto& r : Snapshot(reg.rectMasks))
        if (RectMask2D* m = r.Get()) Guard("RectMask2D.PerformClipping", [&] { m->PerformClipping(); });

    // A rebuild may dirty other graphics (a font atlas that grew); a few rounds settle it.
    s_graphics = true;
    for (int round = 0; round < 4; ++round) {
        std::vector<Ref<Graphic>> todo;
        for (Graphic* g : reg.graphics) {
            if (!g->isActiveAndEnabled()) continue;
            if (CanvasRenderer* cr = g->renderer_.Get(); cr && cr->cull()) continue;  // rebuilt once shown
            RectTransform* rt = g->rectTransform();
            if (rt && !rt->rect().size().Equals(g->builtSize_)) g->vertsDirty_ = true;
            if (g->vertsDirty_ || g->materialDirty_) todo.emplace_back(g);
        }
        if (todo.empty()) break;
        for (auto& r : todo)
            if (Graphic* g = r.Get()) Guard("Graphic.Rebuild", [&] { g->Rebuild(); });
    }
    s_graphics = false;

    for (Graphic* g : reg.graphics) g->SetRebuildDepth(-1);
    for (auto& r : Snapshot(reg.canvases)) {
        Canvas* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        int next = 0;
        NumberCanvas(c->transform(), c, next);
    }
    ++s_passes;
    s_performing = false;
}

}  // namespace vessa
