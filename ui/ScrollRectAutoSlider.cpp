#include "ui/ScrollRectAutoSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace vessa;

void ScrollRectAutoSlider::TakeRects() {
    ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    contentTransform = sr->content();
    viewPointTransform = sr->viewRect();
}

void ScrollRectAutoSlider::Awake() {
    if (ScrollRect* sr = scrollRect.Get()) {
        sr->set_verticalNormalizedPosition(0.5f);
        sr->set_horizontalNormalizedPosition(0.5f);
        TakeRects();
    }
}

void ScrollRectAutoSlider::Start() {
    Ref<ScrollRectAutoSlider> self(this);
    for (auto& b : button) {
        Button* btn = b.Get();
        if (!btn) continue;
        Ref<RectTransform> rt(btn->GetComponent<RectTransform>());
        btn->onClick().AddListener([self, rt] {
            if (ScrollRectAutoSlider* s = self.Get()) s->CenterOnItem(rt.Get());
        });
    }
}

void ScrollRectAutoSlider::CenterOnItem(RectTransform* item) {
    target = item;
    isAuto = true;
}

Vector3 ScrollRectAutoSlider::GetWidgetWorldPoint(RectTransform* rt) {
    if (!rt) return Vector3::zero();
    Rect r = rt->rect();
    Vector2 pivot = rt->pivot();
    Vector3 local = rt->localPosition() + Vector3((0.5f - pivot.x) * r.width, (0.5f - pivot.y) * r.height, 0);
    Transform* parent = rt->parent();
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 ScrollRectAutoSlider::GetWorldPointInWidget(RectTransform* rt, const Vector3& world) {
    return rt ? rt->InverseTransformPoint(world) : world;
}

void ScrollRectAutoSlider::Update() {
    ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    if (!contentTransform) TakeRects();
    RectTransform* content = contentTransform.Get();
    RectTransform* view = viewPointTransform.Get();
    if (!content || !view || !isAuto) return;
    timeCount += Time::deltaTime();
    if (!(timeCount > limitTime)) return;
    timeCount = 0;
    isAuto = false;
    RectTransform* item = target.Get();
    auto* own = sr->GetComponent<RectTransform>();
    if (!item || !own) return;

    Vector3 itemCentre = GetWorldPointInWidget(own, GetWidgetWorldPoint(item));
    Vector3 viewCentre = GetWorldPointInWidget(own, GetWidgetWorldPoint(view));
    Vector3 d = viewCentre - itemCentre;
    Vector2 current = sr->normalizedPosition();
    Vector2 next = current;
    // An axis whose content does not exceed the viewport has nothing to scroll: it stays.
    float spanX = content->rect().width - view->rect().width;
    float spanY = content->rect().height - view->rect().height;
    if (spanX > 0) next.x = Mathf::Clamp01(current.x - d.x / spanX);
    if (spanY > 0) next.y = Mathf::Clamp01(current.y - d.y / spanY);
    _startPosition = current;
    _newPosition = next;

    Ref<ScrollRect> ref(sr);
    tween_ = Tweens::To<Vector2>(
        sr, [ref] { return ref ? ref->normalizedPosition() : Vector2(); },
        [ref](const Vector2& p) {
            if (ScrollRect* s = ref.Get()) s->set_normalizedPosition(p);
        },
        next, limitTime);
}
