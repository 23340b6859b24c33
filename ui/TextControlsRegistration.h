// The script surface of the text controls and text effects: RichText, EmojiText (and its EmojiInfo),
// OutlineBold, UITextSpacing, UITextVisible, NonBreakingSpaceText, UIGradient, Game.Vek.DirtyFontHandle,
// Game.Vek.DirtyFontHandleManager and VessaEngine.UI.Empty4Raycast; and their registration as
// component types (by name, for templates and AddComponent).
#pragma once

namespace lua {
class Registry;
}

void RegisterTextControls(lua::Registry& reg);
void RegisterTextControlTypes();
