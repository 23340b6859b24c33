// The base of everything a camera culls and draws: an enabled switch, shared materials (assets the
// renderer does not own) and per-renderer material instances (made by the first `material` /
// `materials` read, owned by the renderer and destroyed with it), world bounds, shadow and probe
// flags, a material property block laid over every draw, and the sorting layer and order. Live
// renderers are listed (creation order) for the cameras' culling; culling itself is in Camera.
// Headless: nothing is drawn; a camera render lists the renderers it would draw (docs/engine.md).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace vessa {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
    VESSA_OBJECT(Renderer, Behaviour)
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    // ---- materials ----
    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void set_sharedMaterials(const std::vector<Material*>& ms);
    // The renderer's own copy of its first material, made on first use ("name (Instance)").
    Material* material();
    void set_material(Material* m) { set_sharedMaterial(m); }
    // Own copies of every material slot.
    std::vector<Material*> materials();
    void set_materials(const std::vector<Material*>& ms) { set_sharedMaterials(ms); }
    // Instances this renderer made and still owns.
    int materialInstanceCount() const;

    // ---- bounds ----
    // World-space box of the local bounds under the object's pose. hasBounds is false for renderers
    // with nothing to draw (no mesh); those are never visible.
    Bounds bounds() const;
    bool hasBounds() const { return LocalBounds(nullptr); }
    // bounds() and hasBounds() in one step (culling's): false when there is nothing to draw.
    bool WorldBounds(Bounds* out) const;

    // ---- flags ----
    ShadowCastingMode shadowCastingMode() const { return shadowCasting_; }
    void set_shadowCastingMode(ShadowCastingMode m) { shadowCasting_ = m; }
    bool receiveShadows() const { return receiveShadows_; }
    void set_receiveShadows(bool on) { receiveShadows_ = on; }
    int lightProbeUsage() const { return lightProbeUsage_; }
    void set_lightProbeUsage(int v) { lightProbeUsage_ = v; }
    int reflectionProbeUsage() const { return reflectionProbeUsage_; }
    void set_reflectionProbeUsage(int v) { reflectionProbeUsage_ = v; }

    // ---- property block (copied in and out) ----
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    // Null clears it.
    void SetPropertyBlock(const MaterialPropertyBlock* block);
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // ---- sorting (SortingLayer ids) ----
    int sortingLayerID() const { return sortingLayerID_; }
    void set_sortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    void set_sortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }

    // True when a camera drew it in the latest render phase (or Render call) that culled it.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastCullFrame_; }
    void MarkCulled(int frame, bool visible) {
        lastCullFrame_ = frame;
        if (visible) visibleFrame_ = frame;
    }

    // What a draw of this renderer names: the mesh (or sprite) and its sub-mesh count.
    virtual std::string drawSource() const { return ""; }
    virtual int drawSubMeshes() const { return 1; }

    // Live renderers in creation order (for culling).
    static const std::vector<Renderer*>& all();

protected:
    void OnDestroy() override;
    // The object-space bounds; false when there is nothing to draw. Out may be null.
    virtual bool LocalBounds(Bounds* out) const {
        (void)out;
        return false;
    }

private:
    std::vector<Ref<Material>> shared_;
    std::vector<Ref<Material>> instances_;  // owned: per slot, none until made
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int lightProbeUsage_ = 1, reflectionProbeUsage_ = 1;
    MaterialPropertyBlock block_;
    int sortingLayerID_ = 0, sortingOrder_ = 0;
    int visibleFrame_ = -1, lastCullFrame_ = -2;
};

}  // namespace vessa
