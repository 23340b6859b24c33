// Game.Vek.AndroidHelper: static calls on the game's Android activity for runtime permissions,
// battery listening and a native two-button dialog, plus AndroidCall, the scripts' general activity
// call by method name. The activity handle is fetched on the first call that needs it and kept; a
// failure to fetch it counts as a failure of that call. Every failed activity call is logged as
// "----AndroidCall Exception----: " plus the exception's text and gives the default (nothing,
// false). HasPermission and RequestPermission use the runtime-permission service and report nothing
// of their own. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidJavaObject.h"

namespace Game::Vek {

class AndroidHelper {
public:
    using Text = std::optional<std::string>;

    // Untyped activity call with the given Java arguments; any result is dropped.
    static void AndroidCall(const std::string& method, std::vector<vessa::JavaValue> args);
    static bool HasPermission(const Text& permission);
    static void RequestPermission(const Text& permission);
    static void ListenBatteryChange(bool bListen);
    static void SetBatteryAutoNotify(bool bAuto);
    static bool HasPermission2(const Text& permission);
    // The permissions are the call's argument list: one text argument each.
    static bool HasMultiPermission(const std::vector<std::string>& permissions);
    static bool ShouldShowRequestPermissionRationale(const Text& permission);
    static bool ShouldShowRequestMultiPermissionRationale(const std::vector<std::string>& permissions);
    static void RequestPermission2(const Text& permission);
    static void RequestMultiPermission(const std::vector<std::string>& permissions);
    static void ShowDialog(const Text& diaTag, const Text& title, const Text& msg, const Text& btnOk,
                           const Text& btnCalcel);

    // Forgets the kept activity handle (the next call fetches it again).
    static void ResetForTests();

private:
    // The kept activity handle, fetched when unset; throws when the fetch fails.
    static const vessa::AndroidJavaObject& GetStaticCall();
    template <class R>
    static R Call(const char* method, std::vector<vessa::JavaValue> args);
};

}  // namespace Game::Vek
