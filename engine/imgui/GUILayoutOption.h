// A size request for a GUILayout control: fixed, minimum or maximum width or height, or whether it
// stretches across its group.
#pragma once

namespace vessa {

struct GUILayoutOption {
    enum class Type { FixedWidth, FixedHeight, MinWidth, MaxWidth, MinHeight, MaxHeight, StretchWidth, StretchHeight };
    Type type;
    float value;
};

}  // namespace vessa
