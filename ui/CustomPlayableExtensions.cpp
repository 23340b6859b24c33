#include "ui/CustomPlayableExtensions.h"

void CustomPlayableExtensions::ResetTime(const vessa::Playable& playable, float time) {
    playable.SetTime(time);
}
