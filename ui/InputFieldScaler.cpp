#include "ui/InputFieldScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransformUtility.h"

using namespace vessa;

InputField* InputFieldScaler::inputField() const {
    if (!_inputField) _inputField = gameObject()->GetComponent<InputField>();
    return _inputField.Get();
}

RectTransform* InputFieldScaler::rectTransform() const {
    if (!m_Rect) m_Rect = gameObject()->GetComponent<RectTransform>();
    return m_Rect.Get();
}

Text* InputFieldScaler::textComponent() const {
    InputField* f = inputField();
    return f ? f->textComponent() : nullptr;
}

std::string InputFieldScaler::text() const {
    InputField* f = inputField();
    return f ? f->text() : std::string();
}

void InputFieldScaler::Awake() {
    InputField* field = inputField();
    if (Text* t = textComponent()) t->set_fontSize(fontSize);
    if (field) {
        if (auto* placeholder = dynamic_cast<Text*>(field->placeholder()))
            placeholder->set_fontSize(fontSize);
        field->set_lineType(fixedWidth ? InputField::LineType::MultiLineNewline
                                       : InputField::LineType::SingleLine);
    }
    if (RectTransform* rt = rectTransform()) originalSize = rt->sizeDelta();
    SetSize(RectTransform::Axis::Vertical);
}

void InputFieldScaler::OnEnable() {
    UIBehaviour::OnEnable();
    if (InputField* f = inputField())
        f->onValueChanged().AddListener(this, &InputFieldScaler::OnValueChanged);
}

void InputFieldScaler::OnDisable() {
    if (InputField* f = inputField())
        f->onValueChanged().RemoveListener(this, &InputFieldScaler::OnValueChanged);
    UIBehaviour::OnDisable();
}

void InputFieldScaler::OnValueChanged(std::string) {
    SetSize(fixedWidth ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal);
}

void InputFieldScaler::SetSize(RectTransform::Axis axis) {
    RectTransform* rt = rectTransform();
    if (!rt || !textComponent()) return;
    // At creation the layout system does not count this element yet (it is not enabled until after
    // Awake); its own value is what the layout system will report once it is.
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    const float size = isActiveAndEnabled() ? LayoutUtility::GetPreferredSize(rt, static_cast<int>(axis))
                                            : (horizontal ? preferredWidth() : preferredHeight());
    rt->SetSizeWithCurrentAnchors(axis, size);
}

float InputFieldScaler::offsetTextComponentLeftRingt() const {
    if (_offsetTextComponentLeftRingt == 0) {
        RectTransform* rt = rectTransform();
        Text* t = textComponent();
        if (rt && t && t->rectTransform()) {
            Rect field = rt->rect();
            Rect inner = RectTransformUtility::RectInSpaceOf(t->rectTransform(), rt);
            _offsetTextComponentLeftRingt =
                std::fabs(field.xMin() - inner.xMin()) + std::fabs(field.xMax() - inner.xMax());
        }
    }
    return _offsetTextComponentLeftRingt;
}

float InputFieldScaler::offsetHeight() const {
    if (_offsetHeight == 0) {
        if (Text* t = textComponent())
            _offsetHeight =
                _generatorForLayout.GetPreferredHeight(text(), t->GetGenerationSettings(Vector2::zero())) /
                t->pixelsPerUnit();
    }
    return _offsetHeight;
}

float InputFieldScaler::preferredWidth() const {
    if (fixedWidth) return originalSize.x;
    Text* t = textComponent();
    if (!t) return originalSize.x;
    TextGenerationSettings settings = t->GetGenerationSettings(Vector2::zero());
    settings.generateOutOfBounds = true;
    const float w = _generatorForLayout.GetPreferredWidth(text(), settings) / t->pixelsPerUnit() +
                    offsetTextComponentLeftRingt();
    return keepInitWidthSize ? std::max(originalSize.x, w) : w;
}

float InputFieldScaler::preferredHeight() const {
    Text* t = textComponent();
    if (!t) return -1;
    TextGenerationSettings settings = t->GetGenerationSettings(Vector2(t->GetPixelAdjustedRect().width, 0));
    return _generatorForLayout.GetPreferredHeight(text(), settings) / t->pixelsPerUnit() + offsetHeight();
}
