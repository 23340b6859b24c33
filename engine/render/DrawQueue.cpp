#include "engine/render/DrawQueue.h"

#include "engine/assets/RenderErrors.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"

namespace vessa {

namespace {
std::vector<QueuedDraw>& Queue() {
    static std::vector<QueuedDraw> q;
    return q;
}

QueuedDraw Make(Mesh* mesh, Material* material, int subMesh, int layer, Camera* camera,
                const MaterialPropertyBlock* props) {
    QueuedDraw d;
    d.mesh = mesh->name();
    d.meshId = mesh->GetInstanceID();
    d.subMesh = subMesh;
    d.shader = material->shaderName();
    d.materialId = material->GetInstanceID();
    d.layer = layer;
    d.cameraId = camera ? camera->GetInstanceID() : 0;
    if (DrawLog::level() == RecordLevel::Full) {
        d.material = std::make_shared<const MaterialSnapshot>(material->Snapshot());
        if (props) d.propertyBlock = props->values();
    }
    return d;
}
}  // namespace

void DrawQueue::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera,
                         int subMesh, const MaterialPropertyBlock* props) {
    if (!mesh || !material) return;
    QueuedDraw d = Make(mesh, material, subMesh, layer, camera, props);
    d.matrices.push_back(matrix);
    Queue().push_back(std::move(d));
}

bool DrawQueue::DrawMeshInstanced(Mesh* mesh, int subMesh, Material* material,
                                  const std::vector<Matrix4x4>& matrices, const MaterialPropertyBlock* props,
                                  int layer, Camera* camera, ShadowCastingMode castShadows,
                                  bool receiveShadows) {
    if (!mesh || !material) return false;
    const std::string what = material->shaderName() + " x" + std::to_string(matrices.size());
    if (matrices.size() > static_cast<size_t>(kMaxInstances)) {
        RenderErrors::Add(RenderErrorKind::InstanceLimit,
                          what + " (at most " + std::to_string(kMaxInstances) + " a call)");
        return false;
    }
    if (!SystemInfo::supportsInstancing() || !material->enableInstancing()) {
        RenderErrors::Add(RenderErrorKind::InstancingUnsupported,
                          what + (material->enableInstancing() ? " (device)" : " (material)"));
        return false;
    }
    if (matrices.empty()) return true;
    QueuedDraw d = Make(mesh, material, subMesh, layer, camera, props);
    d.instanced = true;
    d.matrices = matrices;
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    Queue().push_back(std::move(d));
    return true;
}

const std::vector<QueuedDraw>& DrawQueue::pending() {
    return Queue();
}

std::vector<QueuedDraw> DrawQueue::For(int cameraId, int cullingMask) {
    std::vector<QueuedDraw> out;
    for (auto& d : Queue())
        if ((d.cameraId == 0 || d.cameraId == cameraId) && (cullingMask & (1u << (d.layer & 31))) != 0)
            out.push_back(d);
    return out;
}

void DrawQueue::Clear() {
    Queue().clear();
}

}  // namespace vessa
