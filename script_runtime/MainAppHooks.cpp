#include "script_runtime/MainAppHooks.h"

#include "launcher/startup/ApplicationStart.h"

namespace {

void MarkCSMainStart() {
    ApplicationStart::MarkCSMainStart();
}

std::optional<std::string> LauncherAppId() {
    ApplicationStart* launcher = ApplicationStart::Instance();
    if (!launcher) return std::nullopt;
    return launcher->buglyId();
}

void StartExecptionListen() {
    ApplicationStart::StartExecptionListen();
}

}  // namespace

std::function<void()> MainAppHooks::markCSMainStart = &MarkCSMainStart;
std::function<std::optional<std::string>()> MainAppHooks::crashReportAppId = &LauncherAppId;
std::function<void()> MainAppHooks::startExecptionListen = &StartExecptionListen;
std::function<void(vessa::GameObject*)> MainAppHooks::addFrameFpsLooker;
std::function<void(vessa::GameObject*)> MainAppHooks::addAppStateHelper;
std::function<void(float, float)> MainAppHooks::fixedStepUpdate;
std::function<void(const std::string&)> MainAppHooks::coreLoadFailed;

void MainAppHooks::Reset() {
    markCSMainStart = &MarkCSMainStart;
    crashReportAppId = &LauncherAppId;
    startExecptionListen = &StartExecptionListen;
    addFrameFpsLooker = nullptr;
    addAppStateHelper = nullptr;
    fixedStepUpdate = nullptr;
    coreLoadFailed = nullptr;
}
