/*
 * SetLODS turns the driver's level and an optional frustum test into drawInstanced and lastLod,
 * which carry over to the next pass. Chunks and DrawAll handle the drawing side, and DrawAll
 * relies on the chunk lists having been filled beforehand.
 */
#include "render/scene/InstancedLodVolume.h"

#include <algorithm>

#include "engine/platform/SystemInfo.h"
#include "engine/render/DrawQueue.h"

using vessa::CullResult;
using vessa::GeometryUtility;

void InstancedLodVolume::SetLODS(int lod, const Planes* planes) {
    if (!vessa::SystemInfo::supportsInstancing()) {
        drawInstanced = false;
        return;
    }
    if (lod != lastLod) {
        if (lod <= 1 && planes) {
            if (GeometryUtility::TestPlanes(*planes, bounds) != CullResult::Outside) {
                drawInstanced = true;
            } else {
                drawInstanced = false;
                // Storing 2 in place of the given 0 or 1 makes the next pass differ from lastLod
                // and run the test again; otherwise a box coming into view at an unchanged level
                // would stay undrawn.
                lod = 2;
            }
        } else {
            drawInstanced = lod <= 1;
        }
        lastLod = lod;
    } else if (planes && drawInstanced) {
        // Out of view since the last pass: stop, and be tested again when a pass gives 0 or 1.
        if (GeometryUtility::TestPlanes(*planes, bounds) == CullResult::Outside) {
            lastLod = 2;
            drawInstanced = false;
        }
    }
}

std::vector<InstancedLodVolume::Chunk> InstancedLodVolume::Chunks() const {
    std::vector<Chunk> out;
    const size_t limit = vessa::DrawQueue::kMaxInstances;
    // If the limit were 1000, 2500 matrices would give chunks of 1000, 1000 and 500; no matrices
    // give no chunk.
    for (size_t first = 0; first < matrices.size(); first += limit)
        out.push_back({first, std::min(limit, matrices.size() - first)});
    return out;
}

void InstancedLodVolume::DrawAll(vessa::Mesh* mesh, vessa::Material* material,
                                 vessa::ShadowCastingMode mode) {
    if (chunkMatrices_.empty()) {
        vessa::DrawQueue::DrawMeshInstanced(mesh, 0, material, matrices, block ? &*block : nullptr, 0,
                                            nullptr, mode, true);
        return;
    }
    for (size_t i = 0; i < chunkMatrices_.size(); ++i)
        vessa::DrawQueue::DrawMeshInstanced(mesh, 0, material, chunkMatrices_[i], &chunkBlocks_[i], 0,
                                            nullptr, mode, true);
}
