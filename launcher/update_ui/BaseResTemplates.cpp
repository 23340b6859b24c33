#include "launcher/update_ui/BaseResTemplates.h"

#include "engine/assets/BuiltinResources.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"

namespace Resource {

using vessa::Color;
using vessa::FieldRegistry;
using vessa::FieldValue;
using vessa::TemplateNode;
using vessa::Vector2;
using vessa::Vector3;

namespace {

template <class T, class V, class C>
void Field(const char* name, void (C::*setter)(V)) {
    if (!FieldRegistry::Has(T::StaticType(), name)) FieldRegistry::RegisterSetter<T>(name, setter);
}

// A reference field whose setter takes a pointer.
template <class T, class U>
void RefField(const char* name, void (T::*setter)(U*)) {
    if (FieldRegistry::Has(T::StaticType(), name)) return;
    FieldRegistry::Register(T::StaticType(), name,
                            [setter](vessa::Object& o, const FieldValue& v, const vessa::FieldContext& c) {
                                vessa::Ref<U> ref;
                                if (!vessa::FieldCodec<vessa::Ref<U>>::Read(v, ref, c)) return false;
                                (static_cast<T&>(o).*setter)(ref.Get());
                                return true;
                            });
}

void RegisterFields() {
    using vessa::RectTransform;
    Field<RectTransform>("m_AnchorMin", &RectTransform::set_anchorMin);
    Field<RectTransform>("m_AnchorMax", &RectTransform::set_anchorMax);
    Field<RectTransform>("m_SizeDelta", &RectTransform::set_sizeDelta);
    Field<vessa::Graphic>("m_Color", &vessa::Graphic::set_color);
    Field<vessa::Graphic>("m_RaycastTarget", &vessa::Graphic::set_raycastTarget);
    Field<vessa::Text>("m_Text", &vessa::Text::set_text);
    Field<vessa::Text>("m_FontSize", &vessa::Text::set_fontSize);
    Field<vessa::Text>("m_Alignment", &vessa::Text::set_alignment);
    RefField<vessa::ScrollRect>("m_Content", &vessa::ScrollRect::set_content);
    RefField<vessa::ScrollRect>("m_Viewport", &vessa::ScrollRect::set_viewport);
    Field<vessa::ScrollRect>("m_Horizontal", &vessa::ScrollRect::set_horizontal);
    Field<vessa::ScrollRect>("m_Vertical", &vessa::ScrollRect::set_vertical);
    using Group = vessa::HorizontalOrVerticalLayoutGroup;
    Field<Group>("m_Spacing", &Group::set_spacing);
    Field<Group>("m_ChildControlWidth", &Group::set_childControlWidth);
    Field<Group>("m_ChildControlHeight", &Group::set_childControlHeight);
    Field<Group>("m_ChildForceExpandWidth", &Group::set_childForceExpandWidth);
    Field<Group>("m_ChildForceExpandHeight", &Group::set_childForceExpandHeight);
    Field<vessa::ContentSizeFitter>("m_VerticalFit", &vessa::ContentSizeFitter::set_verticalFit);
}

// Positions are local positions: every element is anchored at its parent's centre (or stretched
// around it), so its local position is its anchored position whatever the parent's size.
TemplateNode Ui(std::string name, Vector2 size, Vector3 position = Vector3::zero()) {
    TemplateNode n;
    n.name = std::move(name);
    n.layer = UpdateBaseUIManager::kUILayer;
    n.localPosition = position;
    n.AddComponent("RectTransform").Set("m_SizeDelta", size);
    return n;
}

TemplateNode Stretched(std::string name) {
    TemplateNode n;
    n.name = std::move(name);
    n.layer = UpdateBaseUIManager::kUILayer;
    n.AddComponent("RectTransform")
        .Set("m_AnchorMin", Vector2(0, 0))
        .Set("m_AnchorMax", Vector2(1, 1))
        .Set("m_SizeDelta", Vector2(0, 0));
    return n;
}

TemplateNode& WithText(TemplateNode& n, int fontSize, vessa::TextAnchor alignment) {
    n.AddComponent("CanvasRenderer");
    n.AddComponent("Text")
        .Set("m_Text", "")
        .Set("m_FontSize", fontSize)
        .Set("m_Alignment", static_cast<int>(alignment))
        .Set("m_Color", Color(1, 1, 1, 1))
        .Set("m_RaycastTarget", false);
    return n;
}

TemplateNode& WithImage(TemplateNode& n, Color color) {
    n.AddComponent("CanvasRenderer");
    n.AddComponent("Image").Set("m_Color", color);
    return n;
}

TemplateNode TextButton(std::string name, Vector2 size, Vector3 position) {
    TemplateNode b = Ui(std::move(name), size, position);
    WithImage(b, Color(0.2f, 0.45f, 0.8f, 1));
    b.AddComponent("Button");
    TemplateNode label = Stretched("Label");
    b.children.push_back(WithText(label, 26, vessa::TextAnchor::MiddleCenter));
    return b;
}

TemplateNode ResetButton() {
    TemplateNode b = Ui("btnReset", {220, 64}, {540, 320, 0});
    WithImage(b, Color(0, 0, 0, 0.4f));
    b.AddComponent("Button");
    TemplateNode text = Stretched("BtnText");
    b.children.push_back(WithText(text, 24, vessa::TextAnchor::MiddleCenter));
    TemplateNode under = Ui("BtnText_Under", {220, 24}, {0, -18, 0});
    b.children.push_back(WithText(under, 24, vessa::TextAnchor::MiddleCenter));
    return b;
}

TemplateNode ErrorList() {
    TemplateNode panel = Ui("ErrorPanel", {620, 700}, {-330, 0, 0});
    WithImage(panel, Color(0, 0, 0, 0.75f));

    TemplateNode scroll = Stretched("ScrollView");
    scroll.AddComponent("ScrollRect")
        .Set("m_Content", FieldValue::Ref("ErrorPanel/ScrollView/Viewport/Content", "RectTransform"))
        .Set("m_Viewport", FieldValue::Ref("ErrorPanel/ScrollView/Viewport", "RectTransform"))
        .Set("m_Horizontal", false)
        .Set("m_Vertical", true);

    TemplateNode viewport = Stretched("Viewport");
    viewport.AddComponent("RectMask2D");

    TemplateNode content = Ui("Content", {600, 0});
    content.AddComponent("VerticalLayoutGroup")
        .Set("m_Spacing", 6.0)
        .Set("m_ChildControlWidth", true)
        .Set("m_ChildControlHeight", true)
        .Set("m_ChildForceExpandWidth", true)
        .Set("m_ChildForceExpandHeight", false);
    content.AddComponent("ContentSizeFitter")
        .Set("m_VerticalFit", static_cast<int>(vessa::ContentSizeFitter::FitMode::PreferredSize));

    TemplateNode row = Ui("Text", {600, 30});
    row.active = false;  // the row template; the list shows copies of it
    WithText(row, 20, vessa::TextAnchor::UpperLeft);

    viewport.children.push_back(std::move(content));
    viewport.children.push_back(std::move(row));
    scroll.children.push_back(std::move(viewport));
    panel.children.push_back(std::move(scroll));
    return panel;
}

TemplateNode AlertBox() {
    TemplateNode alert = Ui("AlertPanel", {640, 380});
    WithImage(alert, Color(0.1f, 0.1f, 0.12f, 0.95f));
    TemplateNode msg = Ui("Msg", {580, 200}, {0, 60, 0});
    alert.children.push_back(WithText(msg, 28, vessa::TextAnchor::MiddleCenter));
    alert.children.push_back(TextButton("btnCancel", {200, 70}, {-150, -120, 0}));
    alert.children.push_back(TextButton("btnOk", {200, 70}, {150, -120, 0}));
    alert.children.push_back(TextButton("btnMiddle", {200, 70}, {0, -120, 0}));
    return alert;
}

}  // namespace

TemplateNode BaseResTemplates::SplashViewTemplate() {
    TemplateNode root = Ui("UpdateSplashView", {1334, 750});
    root.AddComponent("CanvasRenderer");
    root.AddComponent("RawImage").Set("m_Color", Color(1, 1, 1, 1));
    root.AddComponent("Canvas");
    root.AddComponent("GraphicRaycaster");
    TemplateNode tips = Ui("tips", {1200, 40}, {0, -330, 0});
    root.children.push_back(WithText(tips, 24, vessa::TextAnchor::MiddleCenter));
    return root;
}

TemplateNode BaseResTemplates::ErrorPanelTemplate() {
    TemplateNode root = Stretched("UIBaseErrorPanel");
    root.children.push_back(ResetButton());
    root.children.push_back(ErrorList());
    root.children.push_back(AlertBox());  // last: drawn over the list
    return root;
}

void BaseResTemplates::Register() {
    vessa::RegisterUITypes();
    vessa::TypeRegistry::Register<UpdateBaseErrorView>();
    vessa::TypeRegistry::Register<EncryptLoadManager>();
    RegisterFields();
    vessa::BuiltinResources::Register("BaseRes/UpdateSplashView",
                                      [] { return vessa::GameObjectTemplate::Create(SplashViewTemplate()); });
    vessa::BuiltinResources::Register("BaseRes/UIBaseErrorPanel",
                                      [] { return vessa::GameObjectTemplate::Create(ErrorPanelTemplate()); });
}

void BaseResTemplates::EnsureRegistered() {
    if (!vessa::BuiltinResources::Has("BaseRes/UpdateSplashView") ||
        !vessa::BuiltinResources::Has("BaseRes/UIBaseErrorPanel"))
        Register();
}

}  // namespace Resource
