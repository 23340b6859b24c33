// Resource::UpdateBaseUIManager: builds the base update UI during start-up and tells the launcher
// when it is ready. StartLoadBaseUpdateView creates the root canvas "PreUIRoot" (kept across scene
// loads, with its own event system), the splash view and the error view, and calls its callback
// once both load steps (the splash picture and the error view's set-up) have finished, in either
// order. It also fills the language table from the game-setting file.
//
// The load steps are step routines on the launcher component, which the launcher hands over with
// SetRoutineHost before it starts the views; without one they cannot run (an error line says so).
// Static state, main thread; not visible to scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Resource {

class UpdateBaseUIManager {
public:
    // The engine's standard UI layer.
    static constexpr int kUILayer = 5;

    static inline vessa::Ref<vessa::GameObject> updateTirelRoot;
    static inline std::function<void()> onFinishCallback;
    static inline int32_t totalLoadCount = 2;
    static inline int32_t curLoadCount = 0;

    // Stores the callback, expects two load steps and builds the root canvas, the splash view and the
    // error view, in that order. Returns at once.
    static void StartLoadBaseUpdateView(std::function<void()> callBack);
    // Counts finished load steps; the stored callback runs once, when the count reaches the total.
    static void LoadFinishStep(int32_t step);
    // The root canvas "PreUIRoot" and the object "EventSystem", both replacing earlier ones.
    static void CreatePreTirelRoot();
    // Empties the language table and fills it from the object "PluginLanguageString" of the
    // game-setting root (member name -> the member value's text). A root without that object throws
    // std::runtime_error to the game-setting reading.
    static void ParseLanguageText(const nlohmann::ordered_json& gameSettingRoot);

    // The component the load-step routines run on (the launcher component).
    static void SetRoutineHost(vessa::Behaviour* host) { routineHost_ = host; }
    static vessa::Behaviour* RoutineHost();
    // Runs `routine` on the host; false (with an error line naming `what`) when there is none.
    static bool StartOnHost(vessa::Routine routine, const char* what);

    // Forgets every static (tests).
    static void ResetForTests();

private:
    static inline vessa::Ref<vessa::Behaviour> routineHost_;
};

}  // namespace Resource
