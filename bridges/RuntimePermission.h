// The runtime-permission service of the Android build: whether the user granted a permission (by
// its Android name, "android.permission.CAMERA") and the request to grant one. On a phone the
// operating system answers; here a backend does (the device stand-ins install theirs). Without a
// backend nothing is granted and requests go nowhere. Thread-safe.
#pragma once

#include <functional>
#include <string>

namespace Game::Vek {

class RuntimePermission {
public:
    struct Backend {
        std::function<bool(const std::string& permission)> has;
        std::function<void(const std::string& permission)> request;
    };

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission);
    // An empty backend (the default) removes the current one.
    static void SetBackend(Backend backend);
};

}  // namespace Game::Vek
