// UITextVisible: shows only the first visibleCharacterCount characters of the tag-free text. Every
// character counts, blanks and line feeds included; only the characters the layout draws take their
// six vertices (TextEffectText), so a line break does not push the reveal one glyph ahead. A count of
// zero or less shows nothing.
#pragma once

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Text.h"
#include "ui/BlankList.h"
#include "ui/TextEffectText.h"

class UITextVisible : public vessa::BaseMeshEffect {
    VESSA_OBJECT(UITextVisible, vessa::BaseMeshEffect)
public:
    UITextVisible() = default;
    UITextVisible(const UITextVisible& o)
        : BaseMeshEffect(o), m_VisibleCharacterCount(o.m_VisibleCharacterCount) {}

    int visibleCharacterCount() const { return m_VisibleCharacterCount; }
    void set_visibleCharacterCount(int v);
    void ModifyMesh(vessa::VertexHelper& vh) override;

    static BlankList& EmptyStringList();
    static bool IsEmptyCharString(const std::string& s) { return EmptyStringList().IsEmptyCharString(s); }
    static void AddEmptyString(const std::string& s) { EmptyStringList().AddEmptyString(s); }
    static void RemoveEmptyString(const std::string& s) { EmptyStringList().RemoveEmptyString(s); }
    static void ClearEmptyString() { EmptyStringList().ClearEmptyString(); }

    int m_VisibleCharacterCount = 0;
    vessa::Ref<vessa::Text> textComponent;

private:
    TextEffectText layout_;
    std::vector<vessa::UIVertex> stream_, out_;
};
