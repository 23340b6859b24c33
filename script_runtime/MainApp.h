// MainApp: the main component, added by the launcher to its own first-scene object at the end of
// start-up (found by its type name in the game-code module). It fixes the frame timing (30 frames a
// second on phones, fixed step 0.033333335 s, maximum step 0.1 s), starts the crash-reporting agent
// and the shared services (dispatcher, per-frame callback list, app-state forwarder, font-refresh
// manager), loads the core script bundle and creates the VM owner, starting the VM 0.2 s later; it
// drives the game connection once per fixed step, and restarts or releases the VM when the scripts
// ask through the facade. The launcher and the services of libraries built above this one are
// reached through MainAppHooks; the point event goes through the launcher's SDK door. Lives as long as the
// process. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class MainApp : public vessa::Behaviour {
    VESSA_OBJECT(MainApp, vessa::Behaviour)
public:
    static constexpr float kFixedStep = 0.033333335f;  // one thirtieth of a second as a float
    static constexpr float kMaximumStep = 0.1f;
    static constexpr float kVmStartDelay = 0.2f;
    static constexpr float kRestartStepDelay = 0.1f;

    static MainApp* Instance();
    // Engine time of the latest frame or fixed step; what the network update is given.
    static inline float CurTime = 0;
    // The game connection's update, called each fixed step with CurTime and the step length
    // (MainAppHooks::fixedStepUpdate).
    static void SetFixedStepHook(std::function<void(float curTime, float tick)> hook);

    // Registry editor log on, then the core bundle load and the VM creation.
    void StartLuaVm();
    // Tears the VM down and builds a new one from a freshly loaded core bundle. A request while
    // one is running is ignored (logged).
    void RestartLuaVm();
    // Stops beats and waits, unloads the script bundles and every bundle; the VM stays.
    void ReleaseLuaVM();
    // The start routine again (nothing calls it).
    void StartGame();
    // One frame, the VM owner, 0.2 s, the VM start, one frame (nothing calls it).
    void OnlyInitLuaVm();

    bool restarting() const { return *restarting_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    vessa::Routine CoStart();
    void StartInit();
    void InitComponent();
    void StartCrashReportAgent();
    vessa::Routine LoadAndInitLuaCoreScript();
    vessa::Routine RestartRoutine(std::shared_ptr<bool> running);
    vessa::Routine OnlyInitRoutine();
    static void InitStartAndLog();

    std::shared_ptr<bool> restarting_ = std::make_shared<bool>(false);
};
