// Draws queued from code rather than from renderers: Graphics::DrawMesh (one mesh, one matrix) and
// Graphics::DrawMeshInstanced (one mesh, up to kMaxInstances matrices per call). The cameras that
// render in the frame take the queued draws whose layer is in their mask (or that name them) into
// their render records; the queue is emptied when the frame's Render phase ends.
//
// Instancing needs device support (SystemInfo::supportsInstancing) and a material with
// enableInstancing; a call without them, or with more than kMaxInstances matrices (the limit of
// common GPUs' constant buffers, kept as the engine's own rule), adds an error entry and draws
// nothing: callers with more instances split their draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace vessa {

class Camera;

struct QueuedDraw {
    bool instanced = false;
    std::string mesh;  // the mesh's name
    int meshId = 0;
    int subMesh = 0;
    std::string shader;
    int materialId = 0;
    int layer = 0;
    int cameraId = 0;                                  // 0: every camera
    std::vector<Matrix4x4> matrices;                   // one for DrawMesh
    std::shared_ptr<const MaterialSnapshot> material;  // Full only
    ShaderValues propertyBlock;
    ShadowCastingMode castShadows = ShadowCastingMode::On;  // instanced draws
    bool receiveShadows = true;
};

class DrawQueue {
public:
    static constexpr int kMaxInstances = 1023;

    static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                         Camera* camera = nullptr, int subMesh = 0,
                         const MaterialPropertyBlock* props = nullptr);
    // False (with an error entry, nothing queued) past the limit or without instancing.
    static bool DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material,
                                  const std::vector<Matrix4x4>& matrices,
                                  const MaterialPropertyBlock* props = nullptr, int layer = 0,
                                  Camera* camera = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On,
                                  bool receiveShadows = true);
    static const std::vector<QueuedDraw>& pending();
    // What a camera with this id and mask draws of the queue.
    static std::vector<QueuedDraw> For(int cameraId, int cullingMask);
    static void Clear();
};

}  // namespace vessa
