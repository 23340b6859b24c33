// The UI and effect components' script surface, for the "ui" registration slot, and their component
// types by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterUi(lua::Registry& reg);
void RegisterUiComponentTypes();
