#include "ui/UiRegistration.h"

#include "ui/TextControlsRegistration.h"

void RegisterUi(lua::Registry& reg) {
    RegisterTextControls(reg);
}

void RegisterUiComponentTypes() {
    RegisterTextControlTypes();
}
