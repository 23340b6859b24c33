#include "engine/ui/Graphic.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/VertexHelper.h"

namespace vessa {

Graphic::Graphic(const Graphic& o)
    : UIBehaviour(o),
      color_(o.color_),
      material_(o.material_),
      raycastTarget_(o.raycastTarget_),
      useLegacyMeshGeneration_(o.useLegacyMeshGeneration_) {}

void Graphic::set_color(const Color& c) {
    if (color_.Equals(c)) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::set_material(Ref<Material> m) {
    if (material_ == m) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

int Graphic::depth() const { return depth_; }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* c = t->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

CanvasRenderer* Graphic::canvasRenderer() {
    if (CanvasRenderer* cr = renderer_.Get()) return cr;
    GameObject* go = gameObject();
    if (!go || go->IsDestroyed()) return nullptr;
    CanvasRenderer* cr = go->GetComponent<CanvasRenderer>();
    if (!cr) cr = go->AddComponent<CanvasRenderer>();
    renderer_ = cr;
    return cr;
}

const UIMesh& Graphic::mesh() {
    static const UIMesh empty;
    CanvasRenderer* cr = canvasRenderer();
    return cr ? cr->GetMesh() : empty;
}

void Graphic::Fire(std::vector<Callback>& list) {
    auto copy = list;
    for (auto& cb : copy) {
        try {
            cb.fn();
        } catch (...) {
            Debug::LogCurrentException("Graphic dirty callback");
        }
    }
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    vertsDirty_ = true;
    CanvasUpdateRegistry::EnsureInstalled();
    Fire(onVerts_);
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    materialDirty_ = true;
    CanvasUpdateRegistry::EnsureInstalled();
    Fire(onMaterial_);
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    Fire(onLayout_);
}

namespace {
template <class List>
int AddCallback(int& next, List& list, std::function<void()> fn) {
    int id = next++;
    list.push_back({id, std::move(fn)});
    return id;
}
}  // namespace

int Graphic::RegisterDirtyVerticesCallback(std::function<void()> fn) {
    return AddCallback(nextCallbackId_, onVerts_, std::move(fn));
}
void Graphic::UnregisterDirtyVerticesCallback(int id) {
    std::erase_if(onVerts_, [id](const Callback& c) { return c.id == id; });
}
int Graphic::RegisterDirtyMaterialCallback(std::function<void()> fn) {
    return AddCallback(nextCallbackId_, onMaterial_, std::move(fn));
}
void Graphic::UnregisterDirtyMaterialCallback(int id) {
    std::erase_if(onMaterial_, [id](const Callback& c) { return c.id == id; });
}
int Graphic::RegisterDirtyLayoutCallback(std::function<void()> fn) {
    return AddCallback(nextCallbackId_, onLayout_, std::move(fn));
}
void Graphic::UnregisterDirtyLayoutCallback(int id) {
    std::erase_if(onLayout_, [id](const Callback& c) { return c.id == id; });
}

void Graphic::Rebuild() {
    CanvasRenderer* cr = canvasRenderer();
    if (!cr || cr->cull()) return;
    if (vertsDirty_) {
        vertsDirty_ = false;
        UpdateGeometry();
    }
    if (materialDirty_) {
        materialDirty_ = false;
        UpdateMaterial();
    }
}

void Graphic::UpdateGeometry() {
    VertexHelper vh;
    OnPopulateMesh(vh);
    if (GameObject* go = gameObject()) {
        std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
        for (auto& r : comps) {
            auto* mod = dynamic_cast<IMeshModifier*>(r.Get());
            if (!mod) continue;
            try {
                mod->ModifyMesh(vh);
            } catch (...) {
                Debug::LogCurrentException(r->GetType().name + ".ModifyMesh");
            }
        }
    }
    UIMesh m;
    vh.FillMesh(m);
    if (RectTransform* rt = rectTransform()) builtSize_ = rt->rect().size();
    if (CanvasRenderer* cr = canvasRenderer()) cr->SetMesh(m);
}

void Graphic::UpdateMaterial() {
    CanvasRenderer* cr = canvasRenderer();
    if (!cr) return;
    cr->set_materialCount(1);
    cr->SetMaterial(materialForRendering(), 0);
    cr->SetTexture(mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    Color32 c = color_;
    vh.Clear();
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0), c, Vector2(0, 0));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0), c, Vector2(0, 1));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0), c, Vector2(1, 1));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0), c, Vector2(1, 0));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

bool Graphic::Raycast(const Vector2& sp, Camera* eventCamera) {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (Transform* t = transform(); t;) {
        bool continueTraversal = true;
        GameObject* go = t->gameObject();
        std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->overrideSorting()) continueTraversal = false;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!group->enabled()) continue;
                if (!ignoreParentGroups && group->ignoreParentGroups()) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(sp, eventCamera);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(sp, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(sp, eventCamera);
            }
            if (!valid) return false;
        }
        t = continueTraversal ? t->parent() : nullptr;
    }
    return true;
}

Vector2 Graphic::PixelAdjustPoint(const Vector2& point) const {
    Canvas* c = canvas();
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0 || !c->pixelPerfect()) return point;
    return RectTransformUtility::PixelAdjustPoint(point, transform(), c);
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Canvas* c = canvas();
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0 || !c->pixelPerfect())
        return rt->rect();
    return RectTransformUtility::PixelAdjustRect(rt, c);
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha, bool useRGB) {
    CanvasRenderer* cr = canvasRenderer();
    if (!cr || (!useRGB && !useAlpha)) return;
    Color now = cr->GetColor();
    Color next = target;
    if (!useRGB) next = Color(now.r, now.g, now.b, target.a);
    if (!useAlpha) next.a = now.a;
    cr->SetColor(next);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    if (CanvasRenderer* cr = canvasRenderer()) cr->SetAlpha(alpha);
}

void Graphic::OnEnable() {
    CanvasUpdateRegistry::EnsureInstalled();
    detail::ListAdd(detail::Registry().graphics, this);
    canvasRenderer();
    vertsDirty_ = materialDirty_ = false;  // so SetAllDirty fires the callbacks once
    SetAllDirty();
}

void Graphic::OnDisable() {
    detail::ListRemove(detail::Registry().graphics, this);
    depth_ = -1;
    if (CanvasRenderer* cr = renderer_.Get()) cr->Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDestroy() { detail::ListRemove(detail::Registry().graphics, this); }

void Graphic::OnRectTransformDimensionsChange() {
    if (!IsActive()) return;
    SetVerticesDirty();
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::OnTransformParentChanged() { SetAllDirty(); }

void Graphic::OnCanvasHierarchyChanged() { SetVerticesDirty(); }

}  // namespace vessa
