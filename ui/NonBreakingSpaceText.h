// NonBreakingSpaceText: keeps the text on its object free of breaking spaces: whenever the text's
// vertices are marked dirty and its string holds a space (U+0020), the string becomes a copy with
// every space replaced by noBrekingSpace (U+00A0), so the line never wraps at a space. Setting the
// string raises the notice once more, which then finds no space.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class NonBreakingSpaceText : public vessa::Behaviour {
    VESSA_OBJECT(NonBreakingSpaceText, vessa::Behaviour)
public:
    NonBreakingSpaceText() = default;
    NonBreakingSpaceText(const NonBreakingSpaceText& o) : Behaviour(o) {}

    static const std::string noBrekingSpace;
    void OnTextChange();

    vessa::Ref<vessa::Text> textComponent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int callback_ = 0;
};
