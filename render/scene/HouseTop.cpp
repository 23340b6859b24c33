/*
 * Start switches a roof marker off when it lists no renderers, whatever its show list holds.
 */
#include "render/scene/HouseTop.h"

void HouseTop::Start() {
    if (rendererList.empty()) set_enabled(false);
}
