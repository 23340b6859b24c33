// A text graphic: lays out its string with a font (the built-in one unless set) inside its
// rectangle and draws one quad per shown character (see TextGenerator). The mesh is the
// generator's output divided by pixelsPerUnit (the canvas scale factor), so it is in the
// rectangle's local units. As a layout element it reports the preferred size of its text.
//
// When a font's atlas is rebuilt, every enabled text using it drops its cached layout and rebuilds;
// while a text is building its own mesh it ignores that notice (m_DisableFontTextureRebuiltCallback).
#pragma once

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/TextGenerator.h"

namespace vessa {

class Text : public MaskableGraphic, public ILayoutElement {
    VESSA_OBJECT(Text, MaskableGraphic)
public:
    Text();
    Text(const Text& o);

    const std::string& text() const { return m_Text; }
    virtual void set_text(const std::string& value);
    Font* font() const { return font_.Get(); }
    void set_font(Font* f);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle s);
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void set_supportRichText(bool on);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a);
    bool alignByGeometry() const { return alignByGeometry_; }
    void set_alignByGeometry(bool on);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void set_horizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void set_verticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return bestFit_; }
    void set_resizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return bestFitMin_; }
    void set_resizeTextMinSize(int s);
    int resizeTextMaxSize() const { return bestFitMax_; }
    void set_resizeTextMaxSize(int s);

    // The generator of the last mesh build (character positions, lines), and a second one for
    // layout queries.
    TextGenerator& cachedTextGenerator() { return generator_; }
    TextGenerator& cachedTextGeneratorForLayout() const { return layoutGenerator_; }
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    float pixelsPerUnit() const;
    Ref<Texture> mainTexture() const override { return {}; }

    // The font's atlas changed: drop the cached layout and rebuild.
    void FontTextureChanged();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void OnEnable() override;
    void OnDisable() override;

    std::string m_Text;
    bool m_DisableFontTextureRebuiltCallback = false;

private:
    void Track(bool on);
    Ref<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool alignByGeometry_ = false;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10, bestFitMax_ = 40;
    TextGenerator generator_;
    mutable TextGenerator layoutGenerator_;
    int rebuiltListener_ = 0;
};

}  // namespace vessa
