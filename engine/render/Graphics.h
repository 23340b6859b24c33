// Blits and copies of the render model. Nothing is drawn: each call checks the contract, sets the
// destination's content (RenderContent) and appends one entry to the draw log. A null destination
// is the active render target, else the screen.
//
// Contract violations add one RenderErrors entry and skip the draw (the destination keeps its
// content): the source equal to the destination, a pass out of the material's range, a destination
// or source that is a temporary already given back to the pool. A texture input of the material
// whose binding is older than its target's latest hand-out is read as Stale (and listed); a
// released one likewise. The source stands for "_MainTex"; the material itself is not changed.
#pragma once

#include "engine/assets/Material.h"
#include "engine/render/DrawLog.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

class CommandBuffer;

class Graphics {
public:
    // Runs a command buffer at once, outside any camera event: the camera target is the active
    // target (else the screen), negative sizes divide the screen's; temporaries the buffer leaves
    // out are given back when it ends.
    static void ExecuteCommandBuffer(CommandBuffer* buffer);

    // Queued mesh draws for this frame's cameras (DrawQueue): one matrix, or instanced (at most
    // DrawQueue::kMaxInstances a call; past it an error entry and no draw).
    static void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                         Camera* camera = nullptr, int subMesh = 0,
                         const MaterialPropertyBlock* props = nullptr) {
        DrawQueue::DrawMesh(mesh, matrix, material, layer, camera, subMesh, props);
    }
    static bool DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material,
                                  const std::vector<Matrix4x4>& matrices,
                                  const MaterialPropertyBlock* props = nullptr) {
        return DrawQueue::DrawMeshInstanced(mesh, subMesh, material, matrices, props);
    }

    // Plain copy of source into dest.
    static void Blit(Texture* source, RenderTexture* dest);
    // Draws source through the material: every pass (pass -1) or one pass.
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int pass = -1);
    // Copy of a whole texture (a plain copy, like Blit without material).
    static void CopyTexture(Texture* source, RenderTexture* dest);
    // The depth surface of a target copied into the colour of dest.
    static void CopyDepth(const RenderBuffer& depthSource, RenderTexture* dest);

    // What a texture holds as an input: a render target's content, an asset's Texture(name), or
    // Undefined for none.
    static ContentRef ContentOf(Texture* t);

    // Used by command buffers: the same operations with a recorded origin.
    struct Origin {
        const char* commandBuffer = nullptr;
        const char* event = nullptr;
    };
    static void BlitFrom(const ContentRef& sourceContent, Texture* source, RenderTexture* dest, Material* mat,
                         int pass, DrawKind kind, const Origin& origin);
};

// The culling winding (reflection passes invert it while their camera renders).
class GL {
public:
    static bool invertCulling();
    static void set_invertCulling(bool on);
};

}  // namespace vessa
