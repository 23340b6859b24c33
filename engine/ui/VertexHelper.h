// Builds a UI mesh: vertices added one by one (AddVert) joined into triangles (AddTriangle), or
// quads (AddUIVertexQuad: vertices 0-1-2 and 2-3-0, so a quad given top-left, top-right,
// bottom-right, bottom-left reads as a triangle list TL TR BR BR BL TL). GetUIVertexStream gives
// the mesh as a triangle list (three vertices per triangle); AddUIVertexTriangleStream takes one.
// Mesh modifiers receive the helper after the graphic filled it.
#pragma once

#include <vector>

#include "engine/ui/UIVertex.h"

namespace vessa {

class VertexHelper {
public:
    VertexHelper() = default;
    explicit VertexHelper(const UIMesh& mesh) : verts_(mesh.vertices), indices_(mesh.indices) {}

    void Clear() {
        verts_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(verts_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    // Reads / replaces vertex i; a bad index is ignored with an error line.
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);

    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1 = {},
                 const Vector3& normal = {0, 0, -1}, const Vector4& tangent = {1, 0, 0, -1});
    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0, const Vector2& uv1,
                 const Vector2& uv2, const Vector2& uv3, const Vector3& normal, const Vector4& tangent);
    void AddVert(const UIVertex& v) { verts_.push_back(v); }
    void AddTriangle(int idx0, int idx1, int idx2);
    void AddUIVertexQuad(const UIVertex verts[4]);
    void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);

    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    void FillMesh(UIMesh& mesh) const;

    const std::vector<UIVertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<int> indices_;
};

}  // namespace vessa
