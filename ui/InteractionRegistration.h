// The interaction helpers and tween components for scripts: SortingOrder, UIButtonScale,
// ScrollRectAutoSlider, the six tween components with TweenStyle and TweenBezier.Method, and the
// polygon image VessaEngine.UI.PolyImage; and their engine types (with UITouchPass,
// NestedScrollRect and the engine's SortingGroup) for templates and AddComponent by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterUiInteraction(lua::Registry& reg);
// Once per process.
void RegisterUiInteractionTypes();
