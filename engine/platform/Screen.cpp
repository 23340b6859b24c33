#include "engine/platform/Screen.h"

#include <mutex>

namespace vessa {

namespace {

struct State {
    int width = 1920, height = 1080;
    float dpi = 320;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool portrait = false, portraitUpsideDown = false, landscapeLeft = true, landscapeRight = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
    Rect safeArea{0, 0, 1920, 1080};
    int requests = 0;
    Screen::ResolutionRequest last;
};

std::mutex& Mu() {
    static std::mutex* mu = new std::mutex();
    return *mu;
}

State& S() {
    static State* s = new State();
    return *s;
}

template <class T>
T Read(T State::*field) {
    std::lock_guard lock(Mu());
    return S().*field;
}

template <class T>
void Write(T State::*field, T value) {
    std::lock_guard lock(Mu());
    S().*field = value;
}

}  // namespace

int Screen::width() {
    return Read(&State::width);
}
int Screen::height() {
    return Read(&State::height);
}
float Screen::dpi() {
    return Read(&State::dpi);
}
bool Screen::fullScreen() {
    return Read(&State::fullScreen);
}
void Screen::set_fullScreen(bool on) {
    Write(&State::fullScreen, on);
}
ScreenOrientation Screen::orientation() {
    return Read(&State::orientation);
}
void Screen::set_orientation(ScreenOrientation o) {
    Write(&State::orientation, o);
}
bool Screen::autorotateToPortrait() {
    return Read(&State::portrait);
}
void Screen::set_autorotateToPortrait(bool on) {
    Write(&State::portrait, on);
}
bool Screen::autorotateToPortraitUpsideDown() {
    return Read(&State::portraitUpsideDown);
}
void Screen::set_autorotateToPortraitUpsideDown(bool on) {
    Write(&State::portraitUpsideDown, on);
}
bool Screen::autorotateToLandscapeLeft() {
    return Read(&State::landscapeLeft);
}
void Screen::set_autorotateToLandscapeLeft(bool on) {
    Write(&State::landscapeLeft, on);
}
bool Screen::autorotateToLandscapeRight() {
    return Read(&State::landscapeRight);
}
void Screen::set_autorotateToLandscapeRight(bool on) {
    Write(&State::landscapeRight, on);
}
int Screen::sleepTimeout() {
    return Read(&State::sleepTimeout);
}
void Screen::set_sleepTimeout(int value) {
    Write(&State::sleepTimeout, value);
}
Rect Screen::safeArea() {
    return Read(&State::safeArea);
}

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    std::lock_guard lock(Mu());
    State& s = S();
    s.requests += 1;
    s.last = {width, height, fullScreen, refreshRate};
    // A size that cannot be shown is recorded but not applied.
    if (width <= 0 || height <= 0) return;
    // The safe area follows the screen when it covered all of it.
    if (s.safeArea.x == 0 && s.safeArea.y == 0 && s.safeArea.width == s.width &&
        s.safeArea.height == s.height)
        s.safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

int Screen::resolutionRequestCount() {
    return Read(&State::requests);
}
Screen::ResolutionRequest Screen::lastResolutionRequest() {
    return Read(&State::last);
}

void Screen::Configure(int width, int height, float dpi, Rect safeArea) {
    std::lock_guard lock(Mu());
    State& s = S();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    s.dpi = dpi;
    s.safeArea = safeArea.width > 0 && safeArea.height > 0
                     ? safeArea
                     : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::ResetForTests() {
    std::lock_guard lock(Mu());
    S() = State{};
}

}  // namespace vessa
