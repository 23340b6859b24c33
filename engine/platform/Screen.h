// The device screen as the engine reports it: size in pixels, dots per inch, full-screen mode,
// orientation and the auto-rotation switches, the sleep time-out and the safe area. The mounted
// Device sets the starting values; SetResolution changes the size and is recorded so tests can see
// what was asked. Readable from any thread.
#pragma once

#include "engine/math/Rect.h"
#include "engine/platform/PlatformEnums.h"

namespace vessa {

// Sleep time-out values with a meaning of their own (others are seconds).
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        int refreshRate = 0;
    };

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static void set_fullScreen(bool on);
    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation o);
    static bool autorotateToPortrait();
    static void set_autorotateToPortrait(bool on);
    static bool autorotateToPortraitUpsideDown();
    static void set_autorotateToPortraitUpsideDown(bool on);
    static bool autorotateToLandscapeLeft();
    static void set_autorotateToLandscapeLeft(bool on);
    static bool autorotateToLandscapeRight();
    static void set_autorotateToLandscapeRight(bool on);
    static int sleepTimeout();
    static void set_sleepTimeout(int value);
    static Rect safeArea();

    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    // How many times SetResolution was called, and with what the last time.
    static int resolutionRequestCount();
    static ResolutionRequest lastResolutionRequest();

    // Device setup: size, dpi and safe area (an empty safe area means the whole screen).
    static void Configure(int width, int height, float dpi, Rect safeArea);
    static void ResetForTests();
};

}  // namespace vessa
