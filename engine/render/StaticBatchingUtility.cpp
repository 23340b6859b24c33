#include "engine/render/StaticBatchingUtility.h"

#include <algorithm>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vessa {

namespace {
struct State {
    std::vector<StaticBatch> batches;
    int next = 1;
};
State& S() {
    static State s;
    return s;
}

void Collect(GameObject* go, std::vector<MeshRenderer*>& out) {
    if (!go || go->IsDestroyed()) return;
    for (MeshRenderer* r : go->GetComponents<MeshRenderer>()) out.push_back(r);
}

int CombineRenderers(const std::vector<MeshRenderer*>& renderers, GameObject* root) {
    // The batch each material set of this call is filling (an index into the list).
    std::vector<std::pair<std::vector<int>, size_t>> open;
    int made = 0;
    for (MeshRenderer* r : renderers) {
        if (r->isPartOfStaticBatch()) continue;
        MeshFilter* f = r->gameObject()->GetComponent<MeshFilter>();
        Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh || mesh->vertexCount() > StaticBatchingUtility::kMaxVertices) continue;
        std::vector<int> mats;
        for (Material* m : r->sharedMaterials()) mats.push_back(m ? m->GetInstanceID() : 0);
        if (mats.empty()) continue;
        auto slot = std::find_if(open.begin(), open.end(), [&](auto& o) { return o.first == mats; });
        StaticBatch* batch = slot == open.end() ? nullptr : &S().batches[slot->second];
        if (!batch || batch->vertexCount + mesh->vertexCount() > StaticBatchingUtility::kMaxVertices) {
            // None yet for this material set, or the one filling is full: open another.
            StaticBatch b;
            b.index = S().next++;
            if (root && !root->IsDestroyed()) {
                b.rootId = root->GetInstanceID();
                b.root = root->name();
            }
            b.materialIds = mats;
            if (slot == open.end())
                open.emplace_back(std::move(mats), S().batches.size());
            else
                slot->second = S().batches.size();
            S().batches.push_back(std::move(b));
            batch = &S().batches.back();
            ++made;
        }
        batch->renderers.emplace_back(r);
        batch->names.push_back(r->gameObject()->name());
        batch->vertexCount += mesh->vertexCount();
        batch->triangleCount += static_cast<int>(mesh->triangles().size() / 3);
        r->MarkStaticBatch(batch->index);
    }
    return made;
}
}  // namespace

int StaticBatchingUtility::Combine(const std::vector<GameObject*>& gos, GameObject* staticBatchRoot) {
    std::vector<MeshRenderer*> renderers;
    for (GameObject* go : gos) Collect(go, renderers);
    return CombineRenderers(renderers, staticBatchRoot);
}

int StaticBatchingUtility::Combine(GameObject* root) {
    if (!root || root->IsDestroyed()) return 0;
    return CombineRenderers(root->GetComponentsInChildren<MeshRenderer>(true), root);
}

const std::vector<StaticBatch>& StaticBatchingUtility::batches() {
    return S().batches;
}

void StaticBatchingUtility::ResetForTests() {
    S().batches.clear();
    S().next = 1;
}

}  // namespace vessa
