// Base of everything the UI draws: a colour, a material, whether pointer raycasts hit it, and a mesh
// that the UI rebuild makes when the graphic is dirty. Rebuild order: OnPopulateMesh fills a
// VertexHelper (by default one quad over the rectangle), every IMeshModifier on the object rewrites
// it in component order, and the result goes to the object's CanvasRenderer (GetMesh), where tests
// read it. SetVerticesDirty / SetMaterialDirty / SetLayoutDirty queue the work for the next rebuild
// (before the frame's cameras render) and tell the registered dirty callbacks.
//
// A graphic belongs to the nearest enabled Canvas above it and is drawn, and hit by raycasts, in the
// depth order the rebuild gives it (hierarchy order within its canvas; -1 until it was drawn).
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIVertex.h"

namespace vessa {

class Camera;
class Canvas;
class CanvasRenderer;
class Material;
class RectTransform;
class Texture;
class VertexHelper;

class Graphic : public UIBehaviour {
    VESSA_OBJECT(Graphic, UIBehaviour)
public:
    const Color& color() const { return color_; }
    void set_color(const Color& c);
    Ref<Material> material() const { return material_; }
    void set_material(Ref<Material> m);
    // The material drawn with: the own one, or none for the default UI material.
    virtual Ref<Material> materialForRendering() const { return material_; }
    virtual Ref<Texture> mainTexture() const { return {}; }
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool on) { raycastTarget_ = on; }
    // Kept for graphics that ask for the older mesh path; both paths are the same here.
    bool useLegacyMeshGeneration() const { return useLegacyMeshGeneration_; }
    void set_useLegacyMeshGeneration(bool on) { useLegacyMeshGeneration_ = on; }

    int depth() const;
    // The UI rebuild numbers the drawn graphics; nothing else should call this.
    void SetRebuildDepth(int d) { depth_ = d; }
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    CanvasRenderer* canvasRenderer();

    void SetAllDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    bool verticesDirty() const { return vertsDirty_; }
    // Callbacks on each Set*Dirty call; the id removes them.
    int RegisterDirtyVerticesCallback(std::function<void()> fn);
    void UnregisterDirtyVerticesCallback(int id);
    int RegisterDirtyMaterialCallback(std::function<void()> fn);
    void UnregisterDirtyMaterialCallback(int id);
    int RegisterDirtyLayoutCallback(std::function<void()> fn);
    void UnregisterDirtyLayoutCallback(int id);

    // Makes the mesh (and material) now when dirty; the UI rebuild calls it.
    virtual void Rebuild();
    // Hit test at a screen point, after the rectangle test: every ICanvasRaycastFilter on the object
    // and above it must accept the point (canvas groups stop at one that ignores its parents; the
    // walk stops after a canvas that overrides sorting).
    virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera);

    // Point rounded to whole screen pixels when the canvas is pixel perfect.
    Vector2 PixelAdjustPoint(const Vector2& point) const;
    Rect GetPixelAdjustedRect() const;

    // Tweens are instant here: the renderer colour takes the target at once.
    void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    virtual void SetNativeSize() {}

    // The last mesh made for this graphic (what its CanvasRenderer holds).
    const UIMesh& mesh();

protected:
    Graphic() = default;
    Graphic(const Graphic& o);

    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    Color color_ = Color::white();
    Ref<Material> material_;
    bool raycastTarget_ = true;
    bool useLegacyMeshGeneration_ = false;

private:
    friend class CanvasUpdateRegistry;
    struct Callback {
        int id;
        std::function<void()> fn;
    };
    void Fire(std::vector<Callback>& list);
    int nextCallbackId_ = 1;
    std::vector<Callback> onVerts_, onMaterial_, onLayout_;
    bool vertsDirty_ = true;
    bool materialDirty_ = true;
    int depth_ = -1;
    Vector2 builtSize_;  // rectangle size of the last build, so a resize always rebuilds
    Ref<CanvasRenderer> renderer_;
};

}  // namespace vessa
