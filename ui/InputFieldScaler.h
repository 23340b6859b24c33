// InputFieldScaler: a layout element beside an input field that grows the field with its text. A
// fixed-width field (multi-line, line breaks allowed) grows in height: its preferred height is the
// text's wrapped height plus the height the field's text had when first measured (offsetHeight); a
// free-width field (single line) grows in width: the text's unwrapped width plus the horizontal
// margin between the field's and its text's rectangles, never below the creation width when
// keepInitWidthSize is set. Each value change resizes the field along its axis, keeping its
// anchors. Minimum and flexible sizes are -1 (no value); layoutPriority is priority. Configured by
// the UI assets.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIBehaviour.h"

class InputFieldScaler : public vessa::UIBehaviour, public vessa::ILayoutElement {
    VESSA_OBJECT(InputFieldScaler, vessa::UIBehaviour)
public:
    InputFieldScaler() = default;
    InputFieldScaler(const InputFieldScaler& o)
        : UIBehaviour(o),
          fontSize(o.fontSize),
          fixedWidth(o.fixedWidth),
          keepInitWidthSize(o.keepInitWidthSize),
          priority(o.priority) {}

    vessa::Text* textComponent() const;
    std::string text() const;
    vessa::InputField* inputField() const;
    vessa::RectTransform* rectTransform() const;
    float offsetHeight() const;
    float offsetTextComponentLeftRingt() const;
    vessa::TextGenerator& generatorForLayout() const { return _generatorForLayout; }

    void OnValueChanged(std::string value);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return -1; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return priority; }

    int fontSize = 20;
    bool fixedWidth = true;
    bool keepInitWidthSize = true;
    int priority = 0;

    mutable vessa::Ref<vessa::RectTransform> m_Rect;
    vessa::Vector2 originalSize;
    mutable vessa::Ref<vessa::InputField> _inputField;
    mutable float _offsetHeight = 0;
    mutable float _offsetTextComponentLeftRingt = 0;
    mutable vessa::TextGenerator _generatorForLayout;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSize(vessa::RectTransform::Axis axis);
};
