// UITextSpacing: letter spacing that keeps the text's alignment. Every drawn character moves right
// by one step (offset hundredths of the font size) per counted character before it on its line
// (blanks count when bEmptySpaceExtend is set, blanks at a line start only with
// bStartEmptySpaceExtend too); centred and right-aligned lines move back left by half or all of the
// added width. Lines and drawn characters come from a layout of the tag-free text (TextEffectText);
// the walk stops at the last visible character, and a mesh that runs out of triangles keeps the
// shifts made so far.
#pragma once

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Text.h"
#include "ui/BlankList.h"
#include "ui/TextEffectText.h"

class UITextSpacing : public vessa::BaseMeshEffect {
    VESSA_OBJECT(UITextSpacing, vessa::BaseMeshEffect)
public:
    UITextSpacing() = default;
    UITextSpacing(const UITextSpacing& o)
        : BaseMeshEffect(o),
          m_Offset(o.m_Offset),
          bEmptySpaceExtend(o.bEmptySpaceExtend),
          bStartEmptySpaceExtend(o.bStartEmptySpaceExtend) {}

    float offset() const { return m_Offset; }
    void set_offset(float v);
    void ModifyMesh(vessa::VertexHelper& vh) override;

    static BlankList& EmptyStringList();
    static bool IsEmptyCharString(const std::string& s) { return EmptyStringList().IsEmptyCharString(s); }
    static void AddEmptyString(const std::string& s) { EmptyStringList().AddEmptyString(s); }
    static void RemoveEmptyString(const std::string& s) { EmptyStringList().RemoveEmptyString(s); }
    static void ClearEmptyString() { EmptyStringList().ClearEmptyString(); }

    float m_Offset = 0;
    vessa::Ref<vessa::Text> textComponent;
    bool bEmptySpaceExtend = true;
    bool bStartEmptySpaceExtend = false;

private:
    TextEffectText layout_;
    std::vector<vessa::UIVertex> stream_;
};
