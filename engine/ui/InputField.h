// A text entry control: its text, the text graphic that shows it and the placeholder graphic shown
// while it is empty, its line type and a value-changed event. Setting the text (from code or from
// typing, which this headless engine does not simulate) copies it to the text graphic, shows the
// placeholder only while the text is empty and, when the text changed, invokes onValueChanged with
// the new text. A single-line field drops line feeds from what it is given. It is not a layout
// element: components beside it that size it report their own layout values.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vessa {

class Text;

class InputField : public Selectable {
    VESSA_OBJECT(InputField, Selectable)
public:
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    class OnChangeEvent : public UIEvent<std::string> {};

    InputField() = default;
    // A copy keeps the persistent listeners only, as a template would give them.
    InputField(const InputField& o);

    const std::string& text() const { return text_; }
    void set_text(const std::string& value);
    Text* textComponent() const { return textComponent_.Get(); }
    void set_textComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void set_placeholder(Graphic* g);
    LineType lineType() const { return lineType_; }
    void set_lineType(LineType t);
    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    OnChangeEvent& onValueChanged() { return onValueChanged_; }

protected:
    void OnEnable() override;

private:
    void UpdateLabel();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    LineType lineType_ = LineType::SingleLine;
    OnChangeEvent onValueChanged_;
};

}  // namespace vessa
