// The binding's own base scripts (lua/base/*.lua): event tables, the beat tables and the entries the
// beat looper calls, and the value types (Vector2/3/4, Quaternion, Color, Rect). The build embeds
// them into the binary; they are found by script name ("BaseEvent.lua" or "BaseEvent"), so the VM
// host's file hook can serve them like any other script. State::Start runs them in Names() order.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lua {

class BaseScripts {
public:
    // File names ("BaseEvent.lua", ...) in the order they run.
    static std::vector<std::string_view> Names();
    // The source of a base script by file name, with or without ".lua".
    static std::optional<std::string_view> Find(std::string_view name);
};

}  // namespace lua
