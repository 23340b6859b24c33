#include "ui/LinkUnderline.h"

#include "engine/ui/TextGenerator.h"
#include "engine/ui/VertexHelper.h"

using namespace vessa;

void LinkUnderline::DashQuad(const TextGenerationSettings& settings, UIVertex dash[4]) {
    TextGenerator generator;
    generator.Populate("\xE2\x80\x94", settings);
    const auto& verts = generator.verts();
    for (int k = 0; k < 4; ++k)
        dash[k] = k < static_cast<int>(verts.size()) ? verts[k] : UIVertex::simpleVert();
}

void LinkUnderline::DrawUnderLineQuad(VertexHelper& vh, const UIVertex dash[4], UIVertex temp[4],
                                      const Vector3& start, const Vector3& end, const Color32& color,
                                      int fontSize) {
    const float o = 0.1f * static_cast<float>(fontSize);
    const Vector3 pos[4] = {start + Vector3(-o, o, 0), end + Vector3(o, o, 0), end + Vector3(o, -o, 0),
                            start + Vector3(-o, -o, 0)};
    for (int k = 0; k < 4; ++k) {
        temp[k] = dash[k];
        temp[k].position = pos[k];
        temp[k].color = color;
    }
    vh.AddUIVertexQuad(temp);
}
