// One event of an animation clip: at `time` the clip calls the function named `functionName` on the
// components of the animated object, passing the parameter that the receiving function takes.
#pragma once

#include <string>

namespace vessa {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

}  // namespace vessa
