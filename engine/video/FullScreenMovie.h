// Full-screen movie playback through the platform's movie player: a path, the background colour
// around the picture, how much control the player shows and how the picture is scaled. On a device
// the call covers the screen until the movie ends; headless nothing is shown, so each request is
// recorded (with the frame it was made in) for tests to read, and the call returns at once.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace vessa {

enum class FullScreenMovieControlMode { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

class FullScreenMovie {
public:
    struct Playback {
        std::string path;
        Color background;
        FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full;
        FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit;
        int frame = 0;
    };

    // Modes outside their enumerations are kept as given (the platform player ignores them).
    static bool Play(const std::string& path, const Color& background, FullScreenMovieControlMode controlMode,
                     FullScreenMovieScalingMode scalingMode);

    // Main thread only, like the call itself.
    static const std::vector<Playback>& playbacks();
    static void ClearRecord();
};

}  // namespace vessa
