// What the UI hands to the renderer for one graphic: its final mesh (vertices in the graphic's
// local space), colour and alpha, the alpha inherited from canvas groups, a clip rectangle in
// canvas space, the cull flag and the materials. Headless, this is the record tests read to see what
// a graphic would draw. A graphic adds one to its object when it has none.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIVertex.h"

namespace vessa {

class Material;
class Texture;

class CanvasRenderer : public Component {
    VESSA_OBJECT(CanvasRenderer, Component)
public:
    CanvasRenderer() = default;
    CanvasRenderer(const CanvasRenderer&) = default;

    void SetMesh(const UIMesh& mesh);
    const UIMesh& GetMesh() const { return mesh_; }
    // Times a mesh was set (each rebuild of the graphic sets one).
    int meshVersion() const { return meshVersion_; }
    void Clear();

    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Product of the canvas-group alphas above the graphic, updated at each UI rebuild.
    float GetInheritedAlpha() const { return inheritedAlpha_; }
    void SetInheritedAlpha(float a) { inheritedAlpha_ = a; }

    void EnableRectClipping(const Rect& clipRect);
    void DisableRectClipping();
    bool hasRectClipping() const { return clipping_; }
    const Rect& clipRect() const { return clipRect_; }
    Vector2 clippingSoftness() const { return softness_; }
    void set_clippingSoftness(const Vector2& s) { softness_ = s; }

    bool cull() const { return cull_; }
    void set_cull(bool c) { cull_ = c; }
    // Draw order within the canvas (-1 when not drawn).
    int absoluteDepth() const { return depth_; }
    void set_absoluteDepth(int d) { depth_ = d; }

    int materialCount() const { return static_cast<int>(materials_.size()); }
    void set_materialCount(int n);
    void SetMaterial(Ref<Material> material, int index);
    Ref<Material> GetMaterial(int index = 0) const;
    void SetTexture(Ref<Texture> texture) { texture_ = std::move(texture); }
    const Ref<Texture>& GetTexture() const { return texture_; }

private:
    UIMesh mesh_;
    int meshVersion_ = 0;
    Color color_ = Color::white();
    float inheritedAlpha_ = 1;
    bool clipping_ = false;
    Rect clipRect_;
    Vector2 softness_;
    bool cull_ = false;
    int depth_ = -1;
    std::vector<Ref<Material>> materials_;
    Ref<Texture> texture_;
};

}  // namespace vessa
