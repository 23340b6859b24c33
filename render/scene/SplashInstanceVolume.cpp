/*
 * Draws many copies of one mesh by instancing and gives each copy its own random value. The first
 * LateUpdate that passes the checks builds the property block, and later ones reuse it.
 */
#include "render/scene/SplashInstanceVolume.h"

#include <span>

#include "engine/platform/SystemInfo.h"

void SplashInstanceVolume::Start() {
    // Fewer random values than instances would have the shader read past the per-instance array.
    dataError_ = randoms.size() < matrices.size();
    if (splashMesh && splashMaterial && vessa::SystemInfo::supportsInstancing())
        splashMaterial->set_enableInstancing(true);
}

void SplashInstanceVolume::InitBlock() {
    if (block) return;
    block.emplace();
    block->SetFloatArray("_Random", randoms);
    // Each chunk needs its own slice: one with first 100 and count 50 reads randoms 100 to 149.
    SplitIntoChunks([&](vessa::MaterialPropertyBlock& b, const Chunk& c) {
        b.SetFloatArray("_Random", std::span<const float>(randoms).subspan(c.first, c.count));
    });
}

void SplashInstanceVolume::LateUpdate() {
    if (!drawInstanced || !splashMaterial || !splashMesh || dataError_) return;
    InitBlock();
    DrawAll(splashMesh.Get(), splashMaterial.Get(), vessa::ShadowCastingMode::On);
}
