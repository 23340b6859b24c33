// Game.Vek.TextRefresh: rebuilds the text on its object whenever its string changed since the last
// frame (checked after all updates), for texts whose string is changed behind the setter's back.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Game::Vek {

class TextRefresh : public vessa::Behaviour {
    VESSA_OBJECT(TextRefresh, vessa::Behaviour)
public:
    TextRefresh() = default;
    TextRefresh(const TextRefresh& o) : Behaviour(o) {}

    vessa::Ref<vessa::Text> m_text;
    std::string lastcontent;

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Game::Vek
