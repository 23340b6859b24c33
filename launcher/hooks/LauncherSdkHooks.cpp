#include "launcher/hooks/LauncherSdkHooks.h"

namespace {
LauncherSdkHooks::Hooks& Current() {
    static LauncherSdkHooks::Hooks hooks;
    return hooks;
}
}  // namespace

void LauncherSdkHooks::Set(Hooks hooks) {
    Current() = std::move(hooks);
}

void LauncherSdkHooks::RecordPointEvent(const std::string& content) {
    // A copy: a hook may replace the hooks while it runs.
    if (auto fn = Current().recordPointEvent) fn(content);
}

void LauncherSdkHooks::DoWebSDKInit() {
    if (auto fn = Current().doWebSDKInit) fn();
}

void LauncherSdkHooks::GetWebSDKInitArgs() {
    if (auto fn = Current().getWebSDKInitArgs) fn();
}
