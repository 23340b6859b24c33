#include "ui/UiRegistration.h"

#include "ui/AnimationRegistration.h"
#include "ui/InteractionRegistration.h"
#include "ui/ParticleClipRegistration.h"
#include "ui/TextControlsRegistration.h"

void RegisterUi(lua::Registry& reg) {
    RegisterTextControls(reg);
    RegisterUiAnimation(reg);
    RegisterUiInteraction(reg);
    RegisterUiParticleClip(reg);
}

void RegisterUiComponentTypes() {
    RegisterTextControlTypes();
    RegisterUiAnimationTypes();
    RegisterUiInteractionTypes();
    RegisterUiParticleClipTypes();
}
