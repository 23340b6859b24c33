// ApplicationStart: the launcher component of the first scene, one for the process. It runs the
// script-free start-up as a chain of step routines: it arms the engine-exception capture, sets the
// log switches, lays out the resource paths, loads the download record, reads the game-setting file
// (cipher, crash-reporting id, review window, base UI texts), adds the asset loader, performs the
// recoveries an earlier run scheduled, shows the base update UI, checks for a newly installed package
// and a moved data directory, and finally adds the main component "MainApp" from the game-code
// module to its own object: from the built-in module, or (on a device without one) from the code
// bundle, whose module image loads only once its signature verifies. A stage that fails stops the
// start-up there.
//
// Afterwards the component stays alive: it keeps the values scripts read, hosts the base update UI's
// routines and goes on capturing engine errors: while the capture is armed every error, plain line
// and exception logged on the main thread enters the captured-message list (the newest 200), errors
// and exceptions also the load-error log, and each exception places a clear-core mark for the next
// start and shows the error view once per arming. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogType.h"
#include "engine/routine/Routine.h"

class ApplicationStart : public vessa::Behaviour {
    VESSA_OBJECT(ApplicationStart, vessa::Behaviour)
public:
    static constexpr size_t kMaxCollectedMessages = 200;
    // The code-bundle image's filler before and after the bundle.
    static constexpr size_t kCodeImageFiller = 128;

    ApplicationStart() = default;

    // The launcher component, or none once it is gone.
    static ApplicationStart* Instance() { return s_instance.Get(); }

    // ---- scene-configured values (the launcher never reads them; scripts do) ----
    bool isCustomSetting = false;
    int32_t intPackageType = 1;
    bool isUpdate = false;
    bool isUseSDK = false;
    int32_t networkType = 1;
    int32_t netcdnType = 1;
    int32_t packResLv = 0;
    int32_t packResDownLv = 0;
    int32_t miniGameType = 0;
    int32_t createRoleType = 0;

    // ---- capture and start-up state ----
    bool hasShowError = false;
    bool hasClearCore = false;
    bool isCSMainStart = false;
    bool bExceptionClick = false;
    bool isInShenHeDay = false;

    bool isKelp() const { return isKelp_; }
    const std::string& buglyId() const { return buglyId_; }
    vessa::GameObject* uwaGo() const { return uwaGo_.Get(); }
    // Oldest first.
    const std::deque<std::string>& errorCollectList() const { return errorCollectList_; }

    // ---- script-visible operations ----
    // When the instance exists: clears the capture state and subscribes the capture (one
    // subscription, however often it is re-armed).
    static void StartExecptionListen();
    static void RemoveExecptionListen();
    static void MarkCSMainStart();
    void StartIOSMiniGame();
    // Starts the main start-up routine again.
    void DoStart();

    // ---- stages (public so tests can drive one at a time) ----
    vessa::Routine RealStart_Co();
    vessa::Routine LoadHashConfig();
    // Reads the packaged game-setting file and applies it; throws for the failures the reading
    // documents (missing file, not JSON, missing sections, bad numbers or date).
    void HandleEncrypt();
    // Steps 2 to 11 of the reading, on the file's text.
    void ApplyGameSettingText(const std::string& text);
    // The naming keys and the first-match cipher choice of the game-setting file's "Hash_Config"
    // (file-name key, then MD5 key, then AES unless "false"); throws when the section is missing or
    // the AES settings are unusable. The packaging tool lays out packages by the same call.
    static void ApplyHashConfig(const nlohmann::ordered_json& root);
    vessa::Routine CheckRestartDeleteFiles();
    void StartGameLogic();
    vessa::Routine GameLogicStart();
    vessa::Routine CheckPackageUpdate();
    vessa::Routine CheckDownloadDataPathIsChange();
    vessa::Routine CheckWindowsDownloadResource();

    // ---- hand-over ----
    // The code-bundle route: the data-directory copy when it exists and verifies, else the packaged
    // copy. Sets codeRouteFinished once a module step ran to its end.
    vessa::Routine LoadKelpCode();
    vessa::Routine LoadStreamDllMain();
    enum class DllResult { Attached, NoMainType, Absent };
    // The module step on a code-bundle image. For the data-directory copy (`dataCopy`) anything that
    // does not give a verified module counts as absent, with nothing marked; for the packaged copy
    // the documented failures apply (a missing main type marks clear-core and shows the error view;
    // bytes that are not a bundle throw to the capture).
    DllResult ReadAndInitDll(std::vector<uint8_t> bytes, bool dataCopy);
    bool codeRouteFinished() const { return codeRouteFinished_; }

    // ---- capture ----
    void OnHandleLog(const std::string& condition, const std::string& stackTrace, vessa::LogType type);
    void ShowErrorTips();
    void OnExecptionClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    vessa::Routine QuitAfterExceptionClick();
    void ClearCaptureState();
    void AddBuiltinMainComponent();
    static void Subscribe();
    static void Unsubscribe();

    bool isKelp_ = false;
    std::string buglyId_;
    vessa::Ref<vessa::GameObject> uwaGo_;
    std::deque<std::string> errorCollectList_;
    bool codeRouteFinished_ = false;

    static inline vessa::Ref<ApplicationStart> s_instance;
    static inline int s_logSubscription = 0;
};
