#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace vessa {

InputField::InputField(const InputField& o)
    : Selectable(o),
      text_(o.text_),
      textComponent_(o.textComponent_),
      placeholder_(o.placeholder_),
      lineType_(o.lineType_),
      onValueChanged_(o.onValueChanged_) {
    onValueChanged_.RemoveAllListeners();
}

void InputField::set_text(const std::string& value) {
    std::string v = value;
    if (!multiLine()) v.erase(std::remove(v.begin(), v.end(), '\n'), v.end());
    if (v == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(v);
    UpdateLabel();
    onValueChanged_.Invoke(text_);
}

void InputField::set_textComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::set_placeholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::set_lineType(LineType t) {
    lineType_ = t;
    if (!multiLine() && text_.find('\n') != std::string::npos) set_text(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) t->set_text(text_);
    if (Graphic* p = placeholder_.Get()) p->set_enabled(text_.empty());
}

}  // namespace vessa
