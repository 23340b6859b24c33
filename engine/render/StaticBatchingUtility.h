// Static batching, recorded: Combine groups the mesh renderers of the given objects (or of a whole
// tree) into static batches, one per set of shared materials, each holding at most kMaxVertices
// vertices; a mesh larger than that, a renderer without a mesh or materials, and one already in a
// batch are left out. Combined renderers are marked (Renderer::staticBatchIndex) and the camera's
// draw items name their batch. Headless: no mesh is built; a batch records its renderers, root,
// materials and vertex and triangle counts. The list is cleared when a Player shuts down.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace vessa {

struct StaticBatch {
    int index = 0;     // 1, 2, ... (what Renderer::staticBatchIndex reads)
    int rootId = 0;    // the root object's id, 0 without one
    std::string root;  // its name
    std::vector<int> materialIds;
    std::vector<Ref<Renderer>> renderers;  // in the order combined
    std::vector<std::string> names;        // their objects' names
    int vertexCount = 0;
    int triangleCount = 0;
};

class StaticBatchingUtility {
public:
    static constexpr int kMaxVertices = 64000;

    // The objects' own mesh renderers (not their children's); null and destroyed entries are
    // skipped. Returns the number of batches made.
    static int Combine(const std::vector<GameObject*>& gos, GameObject* staticBatchRoot);
    // Every mesh renderer in the tree under root (root included, inactive objects too).
    static int Combine(GameObject* root);

    static const std::vector<StaticBatch>& batches();
    static void ResetForTests();
};

}  // namespace vessa
