#include "script_api/events/AppStateHelper.h"

namespace Game::Vek {

namespace {
// A copy: the script may set the field to another function while this one runs.
template <class... A>
void CallIfAlive(const lua::FunctionHandle& field, A... args) {
    lua::FunctionHandle f = field;
    if (!f.IsEmpty() && f.IsAlive()) f.Call(args...);
}
}  // namespace

void AppStateHelper::OnApplicationFocus(bool hasFocus) {
    CallIfAlive(onApplicationFocus, hasFocus);
}
void AppStateHelper::OnApplicationPause(bool paused) {
    CallIfAlive(onApplicationPause, paused);
}
void AppStateHelper::OnApplicationQuit() {
    CallIfAlive(onApplicationQuit);
}

void AppStateHelper::ResetFunctions() {
    onApplicationFocus = {};
    onApplicationPause = {};
    onApplicationQuit = {};
}

}  // namespace Game::Vek
