#include "engine/ui/VertexHelper.h"

#include <string>

#include "engine/log/Debug.h"

namespace vessa {

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
    if (i < 0 || i >= currentVertCount()) {
        Debug::LogError("VertexHelper: vertex index " + std::to_string(i) + " out of range");
        return;
    }
    vertex = verts_[i];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i < 0 || i >= currentVertCount()) {
        Debug::LogError("VertexHelper: vertex index " + std::to_string(i) + " out of range");
        return;
    }
    verts_[i] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1,
                           const Vector3& normal, const Vector4& tangent) {
    AddVert(position, color, uv0, uv1, {}, {}, normal, tangent);
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1,
                           const Vector2& uv2, const Vector2& uv3, const Vector3& normal, const Vector4& tangent) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    v.uv2 = uv2;
    v.uv3 = uv3;
    v.normal = normal;
    v.tangent = tangent;
    verts_.push_back(v);
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
    int n = currentVertCount();
    if (idx0 < 0 || idx1 < 0 || idx2 < 0 || idx0 >= n || idx1 >= n || idx2 >= n) {
        Debug::LogError("VertexHelper: triangle refers to a vertex that does not exist");
        return;
    }
    indices_.push_back(idx0);
    indices_.push_back(idx1);
    indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const UIVertex verts[4]) {
    int start = currentVertCount();
    for (int i = 0; i < 4; ++i) verts_.push_back(verts[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
    int start = currentVertCount();
    verts_.insert(verts_.end(), verts.begin(), verts.end());
    int n = currentVertCount();
    for (int i : indices) {
        if (start + i < start || start + i >= n) {
            Debug::LogError("VertexHelper: stream index out of range");
            continue;
        }
        indices_.push_back(start + i);
    }
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
    size_t whole = verts.size() - verts.size() % 3;  // a trailing partial triangle is dropped
    int start = currentVertCount();
    verts_.insert(verts_.end(), verts.begin(), verts.begin() + static_cast<long>(whole));
    for (size_t i = 0; i < whole; ++i) indices_.push_back(start + static_cast<int>(i));
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (int i : indices_) stream.push_back(verts_[i]);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = verts_;
    mesh.indices = indices_;
}

}  // namespace vessa
