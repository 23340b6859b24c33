// One vertex of a UI mesh: position, normal, tangent, colour in bytes and four texture-coordinate
// sets. simpleVert is the blank vertex the UI starts from (white, facing -z).
#pragma once

#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vessa {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0, uv1, uv2, uv3;

    static UIVertex simpleVert() { return {}; }
};

// A built UI mesh: vertices and a triangle list of indices into them.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace vessa
