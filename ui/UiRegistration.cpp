#include "ui/UiRegistration.h"

#include "ui/AnimationRegistration.h"
#include "ui/TextControlsRegistration.h"

void RegisterUi(lua::Registry& reg) {
    RegisterTextControls(reg);
    RegisterUiAnimation(reg);
}

void RegisterUiComponentTypes() {
    RegisterTextControlTypes();
    RegisterUiAnimationTypes();
}
