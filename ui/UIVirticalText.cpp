#include "ui/UIVirticalText.h"

#include <cmath>

#include "engine/ui/VertexHelper.h"

using namespace vessa;

namespace {

// A rotation by 180 degrees about y, then by 90 degrees about z, with the single-precision sine and
// cosine the layout was tuned with.
Vector3 Rotate(const Vector3& p) {
    constexpr float cosZ = -4.371139e-8f, sinY = 8.742278e-8f;
    const Vector3 y(-p.x + sinY * p.z, p.y, -sinY * p.x - p.z);
    return Vector3(cosZ * y.x - y.y, y.x + cosZ * y.y, y.z);
}

}  // namespace

void UIVirticalText::OnPopulateMesh(VertexHelper& vh) {
    Text::OnPopulateMesh(vh);
    vh.GetUIVertexStream(stream_);
    for (size_t k = 0; k + 5 < stream_.size(); k += 6) {
        const Vector3 p0 = stream_[k].position, p1 = stream_[k + 1].position, p2 = stream_[k + 2].position;
        const float w = std::fabs(p1.x - p0.x) / 2, h = std::fabs(p1.y - p2.y) / 2;
        const Vector3 c = Rotate((p0 + p2) * 0.5f);
        stream_[k].position = c + Vector3(-w, h, 0);
        stream_[k + 1].position = c + Vector3(w, h, 0);
        stream_[k + 2].position = stream_[k + 3].position = c + Vector3(w, -h, 0);
        stream_[k + 4].position = c + Vector3(-w, -h, 0);
        stream_[k + 5].position = c + Vector3(-w, h, 0);
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream_);
}
