// The common part of the instanced grass and splash volumes: a world box, level thresholds and a
// size for the scene LOD driver, the level last given (after the frustum test) and whether the
// volume draws this frame. Neither kind picks its own level: the driver computes one and calls
// SetLODS; levels 0 and 1 draw, level 2 and above do not. A volume starts at level 2, not drawing.
//
// Drawing goes through the engine's instanced draw queue, which refuses more matrices than one
// instanced draw takes (DrawQueue::kMaxInstances); a volume with more instances than that draws in
// consecutive chunks of the limit, each with its own slice of the per-instance arrays. Volumes within
// the limit draw in one call.
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

class InstancedLodVolume : public vessa::Behaviour {
    VESSA_OBJECT(InstancedLodVolume, vessa::Behaviour)
public:
    using Planes = vessa::GeometryUtility::Planes;

    std::vector<vessa::Matrix4x4> matrices;
    bool drawInstanced = false;
    // Built on the first draw and kept: later changes to the per-instance data do not reach it.
    std::optional<vessa::MaterialPropertyBlock> block;
    vessa::Bounds bounds;
    std::vector<float> screenRelativeTransitionHeight{1.0f, 0.7f, 0.4f};
    float size = 0;
    int maxLod = 2;
    int lastLod = 2;

    int MaxLod() const { return maxLod; }
    void set_MaxLod(int v) { maxLod = v; }
    float Size() const { return size; }
    void set_Size(float v) { size = v; }
    const vessa::Bounds& Bounds() const { return bounds; }
    void set_Bounds(const vessa::Bounds& b) { bounds = b; }
    const std::vector<float>& ScreenRelativeTransitionHeight() const {
        return screenRelativeTransitionHeight;
    }
    void set_ScreenRelativeTransitionHeight(std::vector<float> v) {
        screenRelativeTransitionHeight = std::move(v);
    }

    // Takes the level the driver computed. Planes (the camera's six frustum planes, dense grass
    // only) make a level of 0 or 1 count only while the box touches the view.
    void SetLODS(int lod, const Planes* planes);

protected:
    InstancedLodVolume() = default;
    InstancedLodVolume(const InstancedLodVolume&) = default;

    // The per-instance arrays of one draw (whole, or one chunk's slice).
    struct Chunk {
        size_t first = 0, count = 0;
    };
    // Splits the instances into draws of at most DrawQueue::kMaxInstances.
    std::vector<Chunk> Chunks() const;
    // Refills the per-chunk matrices and blocks, `fill(block, chunk)` setting each chunk's block; both
    // stay empty when the whole array fits one draw.
    template <class Fill>
    void SplitIntoChunks(Fill&& fill) {
        chunkMatrices_.clear();
        chunkBlocks_.clear();
        std::vector<Chunk> chunks = Chunks();
        if (chunks.size() <= 1) return;
        for (const Chunk& c : chunks) {
            chunkMatrices_.emplace_back(matrices.begin() + c.first, matrices.begin() + c.first + c.count);
            fill(chunkBlocks_.emplace_back(), c);
        }
    }
    // Draws submesh 0 for every camera in layer 0: the whole array with `whole`, or each chunk with
    // its own block.
    void DrawAll(vessa::Mesh* mesh, vessa::Material* material, vessa::ShadowCastingMode mode);
    // Filled by the kinds' InitBlock when the instances need more than one draw.
    std::vector<std::vector<vessa::Matrix4x4>> chunkMatrices_;
    std::vector<vessa::MaterialPropertyBlock> chunkBlocks_;
};
