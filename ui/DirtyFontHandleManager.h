// Game.Vek.DirtyFontHandleManager: the font-refresh manager, a component on the main object. While
// it lives it is the class-wide Instance (m_instance) and records every font whose atlas the engine
// rebuilt (OnFontRebuild: oldest first, each once until it is processed). After all updates of a
// frame it processes one recorded font: every registered handle and text using that font drops its
// cached glyph layout and is rebuilt; both lists are walked from last to first and lose their
// destroyed entries on the way. So the work of a burst of rebuilds is spread one font per frame,
// and nothing is rebuilt from inside the engine's notice. Destroying it clears the instance, stops
// listening and empties its lists. Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace Game::Vek {

class DirtyFontHandle;

class DirtyFontHandleManager : public vessa::Behaviour {
    VESSA_OBJECT(DirtyFontHandleManager, vessa::Behaviour)
public:
    DirtyFontHandleManager() = default;
    DirtyFontHandleManager(const DirtyFontHandleManager& o) : Behaviour(o) {}

    static DirtyFontHandleManager* Instance();

    // Add when not present / remove when present.
    void AddDirtyFontHandle(DirtyFontHandle* handle);
    void AddTextHandle(vessa::Text* text);
    void RemoveDirtyFontHandle(DirtyFontHandle* handle);
    void RemoveTextHandle(vessa::Text* text);

    void OnFontRebuild(vessa::Font* font);

    bool listening() const { return listening_; }
    // Recorded fonts not yet processed (live ones), oldest first.
    std::vector<vessa::Font*> pendingFonts() const;
    int handleCount() const { return static_cast<int>(m_handleList.size()); }
    int textCount() const { return static_cast<int>(m_textList.size()); }

    bool isDirty = false;
    std::vector<vessa::Ref<vessa::Font>> dirtyFonts;
    std::vector<vessa::Ref<DirtyFontHandle>> m_handleList;
    std::vector<vessa::Ref<vessa::Text>> m_textList;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace Game::Vek
