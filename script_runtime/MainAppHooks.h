// MainAppHooks: the services the main component calls outside its own library. By default they reach
// the launcher component (ApplicationStart: the script-host mark, the crash-reporting application
// id, the re-arming of the engine-exception capture); the frame-rate overlay, the app-state
// forwarder and the game connection's per-step update live in libraries built above this one or not
// written yet, and their owners set them at start-up, before the main component is added. An unset
// entry does nothing. `crashReportAppId` gives none when there is no launcher component: an error
// line, and no agent. Tests replace entries; Reset puts the defaults back. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"

struct MainAppHooks {
    // ApplicationStart.MarkCSMainStart().
    static std::function<void()> markCSMainStart;
    // ApplicationStart.Instance.buglyId; none when there is no launcher instance.
    static std::function<std::optional<std::string>()> crashReportAppId;
    // ApplicationStart.StartExecptionListen().
    static std::function<void()> startExecptionListen;
    // Gets or adds the frame-rate overlay (KelpFPSLooker) on the main object. Unset by default.
    static std::function<void(vessa::GameObject* mainObject)> addFrameFpsLooker;
    // Gets or adds the app-state forwarder (AppStateHelper) on the main object. Unset by default.
    static std::function<void(vessa::GameObject* mainObject)> addAppStateHelper;
    // GameNetWork.Instance.Update(curTime, tick), once per fixed step. Unset by default.
    static std::function<void(float curTime, float tick)> fixedStepUpdate;
    // The core script bundle could not be loaded, so no VM is made (after the error line); the
    // reason as logged. The client program ends its run on it. Unset by default.
    static std::function<void(const std::string& reason)> coreLoadFailed;

    static void Reset();
};
