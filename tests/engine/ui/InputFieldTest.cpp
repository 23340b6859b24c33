// The input field: text to its text graphic, the placeholder while empty, the value-changed event
// (once per change, with the new text), single-line fields without line feeds, and copies keeping
// only persistent listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class InputFieldTest : public UITest {};

// Guards what the components beside a field rely on: the label follows the text, the placeholder
// shows only while it is empty, onValueChanged fires once per change with the new text, a
// single-line field drops line feeds (also when switched to single line), and the field reports no
// layout sizes of its own.
TEST_F(InputFieldTest, TextLabelPlaceholderAndEvent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("field", canvas->transform(), {200, 30});
    auto* field = rt->gameObject()->AddComponent<InputField>();
    Text* label = MakeGraphic<Text>("label", rt);
    Text* placeholder = MakeGraphic<Text>("placeholder", rt);
    field->set_textComponent(label);
    field->set_placeholder(placeholder);
    EXPECT_TRUE(placeholder->enabled());
    std::vector<std::string> seen;
    field->onValueChanged().AddListener([&](std::string v) { seen.push_back(v); });

    field->set_text("hello");
    EXPECT_EQ(label->text(), "hello");
    EXPECT_FALSE(placeholder->enabled());
    field->set_text("hello");
    EXPECT_EQ(seen, std::vector<std::string>{"hello"});

    field->set_text("a\nb");
    EXPECT_EQ(field->text(), "ab") << "single line by default";
    field->set_lineType(InputField::LineType::MultiLineNewline);
    field->set_text("a\nb");
    EXPECT_EQ(field->text(), "a\nb");
    field->set_lineType(InputField::LineType::SingleLine);
    EXPECT_EQ(field->text(), "ab");
    field->set_text("");
    EXPECT_TRUE(placeholder->enabled());
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "ab", "a\nb", "ab", ""}));
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 0) << "not a layout element";
}

}  // namespace
