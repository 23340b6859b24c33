// Game.Vek.DirtyFontHandleManager: the font-refresh manager, a component on the main object. While it
// lives it is the class-wide Instance and listens to the engine's font-atlas rebuilt event, keeping
// the fonts rebuilt since the last late update (once each); the engine's texts rebuild their own
// meshes, so the list is for code that needs to know which atlases moved this frame. Destroying it
// clears the class-wide instance, stops listening and empties its list. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Font.h"

namespace Game::Vek {

class DirtyFontHandleManager : public vessa::Behaviour {
    VESSA_OBJECT(DirtyFontHandleManager, vessa::Behaviour)
public:
    static DirtyFontHandleManager* Instance();

    // Live fonts rebuilt since the last late update, in the order they were rebuilt.
    std::vector<vessa::Font*> dirtyFonts() const;
    bool IsDirty(const vessa::Font* font) const;
    bool listening() const { return listening_; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnFontRebuilt(vessa::Font* font);

    std::vector<vessa::Ref<vessa::Font>> dirty_;
    bool listening_ = false;
};

}  // namespace Game::Vek
