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
    // sharedMaterials() without building a list: the slot count and one slot (its instance when made).
    int sharedMaterialCount() const { return static_cast<int>(shared_.size()); }
    Material* SharedMaterialAt(int slot) const;

    // ---- bounds ----
    // World-space box of the local bounds under the object's pose. hasBounds is false for renderers
    // with nothing to draw (no mesh); those are never visible.
    Bounds bounds() const;
    bool hasBounds() const { return LocalBounds(nullptr); }
    // bounds() and hasBounds() in one step (culling's): false when there is nothing to draw. The
    // world box is kept until a pose changes (Transform::poseEpoch) or the local bounds do, so the
    // cameras of one frame compute it once.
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

    // The static batch it was combined into (StaticBatchingUtility), 0 for none.
    bool isPartOfStaticBatch() const { return staticBatch_ != 0; }
    int staticBatchIndex() const { return staticBatch_; }
    void MarkStaticBatch(int index) { staticBatch_ = index; }

    // What a draw of this renderer names: the mesh (or sprite) and its sub-mesh count.
    virtual std::string drawSource() const { return ""; }
    virtual int drawSubMeshes() const { return 1; }

    // Live renderers in creation order (for culling).
    static const std::vector<Renderer*>& all();

protected:
    // Destroys the owned material copies; runs also for a renderer whose object never woke.
    void OnObjectDestroy() override;
    // The object-space bounds; false when there is nothing to draw. Out may be null.
    virtual bool LocalBounds(Bounds* out) const {
        (void)out;
        return false;
    }

private:
    void Register();
    void Unregister();

    std::vector<Ref<Material>> shared_;
    std::vector<Ref<Material>> instances_;  // owned: per slot, none until made
    int listSlot_ = -1;                     // position in all(), -1 once taken out
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int lightProbeUsage_ = 1, reflectionProbeUsage_ = 1;
    MaterialPropertyBlock block_;
    int sortingLayerID_ = 0, sortingOrder_ = 0;
    int visibleFrame_ = -1, lastCullFrame_ = -2;
    int staticBatch_ = 0;
    struct BoundsCache {
        uint64_t epoch = ~uint64_t(0);
        const void* transform = nullptr;
        Bounds local, world;
    };
    mutable BoundsCache boundsCache_;  // not copied: a copy starts without
};

}  // namespace vessa
