#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace vessa {

Text::Text() {
    color_ = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1);
    font_ = Font::GetDefault();
}

Text::Text(const Text& o)
    : MaskableGraphic(o),
      m_Text(o.m_Text),
      font_(o.font_),
      fontSize_(o.fontSize_),
      fontStyle_(o.fontStyle_),
      lineSpacing_(o.lineSpacing_),
      richText_(o.richText_),
      alignment_(o.alignment_),
      alignByGeometry_(o.alignByGeometry_),
      horizontalOverflow_(o.horizontalOverflow_),
      verticalOverflow_(o.verticalOverflow_),
      bestFit_(o.bestFit_),
      bestFitMin_(o.bestFitMin_),
      bestFitMax_(o.bestFitMax_) {}

void Text::set_text(const std::string& value) {
    if (value == m_Text) return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_font(Font* f) {
    if (font_.Get() == f) return;
    font_ = f;
    SetAllDirty();
}

#define VESSA_TEXT_SETTER(name, member, type) \
    void Text::set_##name(type v) {           \
        if (member == v) return;              \
        member = v;                           \
        SetVerticesDirty();                   \
        SetLayoutDirty();                     \
    }
VESSA_TEXT_SETTER(fontSize, fontSize_, int)
VESSA_TEXT_SETTER(fontStyle, fontStyle_, FontStyle)
VESSA_TEXT_SETTER(lineSpacing, lineSpacing_, float)
VESSA_TEXT_SETTER(supportRichText, richText_, bool)
VESSA_TEXT_SETTER(alignment, alignment_, TextAnchor)
VESSA_TEXT_SETTER(alignByGeometry, alignByGeometry_, bool)
VESSA_TEXT_SETTER(horizontalOverflow, horizontalOverflow_, HorizontalWrapMode)
VESSA_TEXT_SETTER(verticalOverflow, verticalOverflow_, VerticalWrapMode)
VESSA_TEXT_SETTER(resizeTextForBestFit, bestFit_, bool)
VESSA_TEXT_SETTER(resizeTextMinSize, bestFitMin_, int)
VESSA_TEXT_SETTER(resizeTextMaxSize, bestFitMax_, int)
#undef VESSA_TEXT_SETTER

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor) {
    int a = static_cast<int>(anchor);
    return Vector2((a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f);
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    TextGenerationSettings s;
    s.font = font_;
    s.color = color_;
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.scaleFactor = pixelsPerUnit();
    s.fontStyle = fontStyle_;
    s.textAnchor = alignment_;
    s.alignByGeometry = alignByGeometry_;
    s.resizeTextForBestFit = bestFit_;
    s.resizeTextMinSize = bestFitMin_;
    s.resizeTextMaxSize = bestFitMax_;
    s.verticalOverflow = verticalOverflow_;
    s.horizontalOverflow = horizontalOverflow_;
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    return s;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!font_) return;
    m_DisableFontTextureRebuiltCallback = true;
    RectTransform* rt = rectTransform();
    Vector2 extents = rt ? rt->rect().size() : Vector2::zero();
    generator_.PopulateWithErrors(m_Text, GetGenerationSettings(extents), gameObject());
    const auto& verts = generator_.verts();
    float unitsPerPixel = 1.0f / pixelsPerUnit();
    if (!verts.empty()) {
        Vector2 first(verts[0].position.x * unitsPerPixel, verts[0].position.y * unitsPerPixel);
        Vector2 rounding = PixelAdjustPoint(first) - first;
        UIVertex quad[4];
        for (size_t i = 0; i < verts.size(); ++i) {
            UIVertex& v = quad[i & 3];
            v = verts[i];
            v.position = v.position * unitsPerPixel;
            v.position.x += rounding.x;
            v.position.y += rounding.y;
            if ((i & 3) == 3) vh.AddUIVertexQuad(quad);
        }
    }
    m_DisableFontTextureRebuiltCallback = false;
}

void Text::FontTextureChanged() {
    if (m_DisableFontTextureRebuiltCallback) return;
    generator_.Invalidate();
    if (!IsActive()) return;
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout()) {
        UpdateGeometry();
    } else {
        SetAllDirty();
    }
}

float Text::preferredWidth() const {
    return layoutGenerator_.GetPreferredWidth(m_Text, GetGenerationSettings(Vector2::zero())) / pixelsPerUnit();
}

float Text::preferredHeight() const {
    Vector2 extents(GetPixelAdjustedRect().width, 0);
    return layoutGenerator_.GetPreferredHeight(m_Text, GetGenerationSettings(extents)) / pixelsPerUnit();
}

void Text::Track(bool on) {
    if (on && !rebuiltListener_) {
        Ref<Text> self(this);
        rebuiltListener_ = Font::textureRebuilt().AddListener([self](Font* f) {
            Text* t = self.Get();
            if (t && t->font() == f) t->FontTextureChanged();
        });
    } else if (!on && rebuiltListener_) {
        Font::textureRebuilt().RemoveListener(rebuiltListener_);
        rebuiltListener_ = 0;
    }
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    generator_.Invalidate();
    Track(true);
}

void Text::OnDisable() {
    Track(false);
    MaskableGraphic::OnDisable();
}

}  // namespace vessa
