// The layout and graphic helpers: the vertical gradient, the invisible raycast target, and the input
// field scaler's layout values and growth along its axis.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/Empty4Raycast.h"
#include "ui/InputFieldScaler.h"
#include "ui/UIGradient.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class LayoutHelpersTest : public UITest {
protected:
    Canvas* C() {
        if (!canvas) canvas = MakeCanvas();
        return canvas;
    }
    // An input field of `size` with a text child inset by 10 on each side, and a scaler.
    InputFieldScaler* MakeField(Vector2 size, bool fixedWidth, const std::string& initial = "") {
        RectTransform* rt = MakeRect("field", C()->transform(), size);
        auto* field = rt->gameObject()->AddComponent<InputField>();
        Text* label = MakeGraphic<Text>("label", rt, Vector2(size.x - 20, size.y));
        label->rectTransform()->set_anchorMin(Vector2(0, 0));
        label->rectTransform()->set_anchorMax(Vector2(1, 1));
        label->rectTransform()->set_sizeDelta(Vector2(-20, 0));
        Text* placeholder = MakeGraphic<Text>("placeholder", rt, size);
        field->set_textComponent(label);
        field->set_placeholder(placeholder);
        field->set_text(initial);
        rt->gameObject()->SetActive(false);  // set the scaler up before it wakes, as a template would
        auto* scaler = rt->gameObject()->AddComponent<InputFieldScaler>();
        scaler->fixedWidth = fixedWidth;
        rt->gameObject()->SetActive(true);
        return scaler;
    }
    Canvas* canvas = nullptr;
};

// Guards the gradient: top of the first line topColor, bottom of the last line bottomColor, the
// lines between in between; a flat mesh all bottomColor.
TEST_F(LayoutHelpersTest, GradientOverThreeLinesAndAFlatMesh) {
    Text* t = MakeGraphic<Text>("text", C()->transform(), {200, 80});
    t->set_fontSize(20);
    t->set_text("a\nb\nc");
    auto* g = t->gameObject()->AddComponent<UIGradient>();
    g->topColor = Color(1, 0, 0, 1);
    g->bottomColor = Color(0, 0, 1, 1);
    Step();
    const auto& v = t->mesh().vertices;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_TRUE(v[0].color == Color32(255, 0, 0, 255));   // top of 'a'
    EXPECT_TRUE(v[11].color == Color32(0, 0, 255, 255));  // bottom of 'c'
    const Color32 mid = v[4].color;                       // top of 'b': a third of the way down
    EXPECT_NEAR(mid.r, 170, 1);
    EXPECT_NEAR(mid.b, 85, 1);

    VertexHelper flat;
    for (int k = 0; k < 3; ++k) flat.AddVert(Vector3(static_cast<float>(k), 7, 0), Color32(9, 9, 9, 9), {});
    g->ModifyMesh(flat);
    UIVertex out;
    for (int k = 0; k < 3; ++k) {
        flat.PopulateUIVertex(out, k);
        EXPECT_TRUE(out.color == Color32(0, 0, 255, 255));
    }
}

// Guards the invisible target: no vertices, the modern mesh path, and it takes the click that would
// reach the button-like image under it.
TEST_F(LayoutHelpersTest, Empty4RaycastDrawsNothingButCatchesRays) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* under = MakeGraphic<Image>("under", C()->transform(), {200, 200});
    auto* blocker = MakeGraphic<UI::Empty4Raycast>("blocker", C()->transform(), {200, 200});
    Step();
    EXPECT_TRUE(blocker->mesh().vertices.empty());
    EXPECT_FALSE(blocker->useLegacyMeshGeneration());
    EXPECT_TRUE(blocker->Raycast(Vector2(960, 540), nullptr));
    std::vector<RaycastResult> hits;
    PointerEventData e(EventSystem::current());
    e.set_position(Vector2(960, 540));
    EventSystem::current()->RaycastAll(e, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject.Get(), blocker->gameObject());
    (void)under;
}

// Guards the scaler: its layout values (-1, its priority), the creation settings (font sizes, line
// type), a free-width field keeping its creation width for short texts and widening for long ones,
// and a fixed-width field keeping its width and growing in height line by line.
TEST_F(LayoutHelpersTest, InputFieldScalerGrowsAlongItsAxis) {
    InputFieldScaler* wide = MakeField({100, 30}, false);
    wide->priority = 3;
    EXPECT_EQ(wide->minWidth(), -1);
    EXPECT_EQ(wide->flexibleHeight(), -1);
    EXPECT_EQ(wide->layoutPriority(), 3);
    EXPECT_EQ(wide->inputField()->lineType(), InputField::LineType::SingleLine);
    EXPECT_EQ(wide->textComponent()->fontSize(), 20);
    EXPECT_EQ(dynamic_cast<Text*>(wide->inputField()->placeholder())->fontSize(), 20);
    EXPECT_FLOAT_EQ(wide->offsetTextComponentLeftRingt(), 20);
    wide->inputField()->set_text("abc");  // 30 px + 20 margin: below the creation width
    EXPECT_FLOAT_EQ(wide->rectTransform()->rect().width, 100);
    wide->inputField()->set_text(std::string(20, 'a'));  // 200 px + 20
    EXPECT_FLOAT_EQ(wide->rectTransform()->rect().width, 220);
    wide->keepInitWidthSize = false;
    wide->inputField()->set_text("ab");
    EXPECT_FLOAT_EQ(wide->rectTransform()->rect().width, 40);

    InputFieldScaler* tall = MakeField({100, 30}, true);
    EXPECT_EQ(tall->inputField()->lineType(), InputField::LineType::MultiLineNewline);
    const float one = tall->rectTransform()->rect().height;
    EXPECT_FLOAT_EQ(tall->offsetHeight(), 20) << "an empty field measures one line";
    EXPECT_FLOAT_EQ(one, 20 + 20);
    tall->inputField()->set_text("a\nb");
    EXPECT_FLOAT_EQ(tall->rectTransform()->rect().height, 40 + 20);
    tall->inputField()->set_text("a\nb\nc");
    EXPECT_FLOAT_EQ(tall->rectTransform()->rect().height, 60 + 20);
    EXPECT_FLOAT_EQ(tall->rectTransform()->rect().width, 100);
}

}  // namespace
