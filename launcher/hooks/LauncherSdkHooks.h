// LauncherSdkHooks: the launcher's door to the publisher-SDK facade. The launcher sends point events
// ("Game Application Start", the unpacking events) and, in web-SDK builds, runs the web-SDK start-up
// calls; the facade lives in the bridges, which sit above the launcher, so the client installs the
// calls here at start-up (ZtSDKInterface::InstallLauncherHooks). Unset hooks do nothing, which is
// also all the facade does with them in this build. Main thread.
#pragma once

#include <functional>
#include <string>

class LauncherSdkHooks {
public:
    struct Hooks {
        std::function<void(const std::string&)> recordPointEvent;
        std::function<void()> doWebSDKInit;
        std::function<void()> getWebSDKInitArgs;
    };

    static void Set(Hooks hooks);
    static void RecordPointEvent(const std::string& content);
    static void DoWebSDKInit();
    static void GetWebSDKInitArgs();
};
