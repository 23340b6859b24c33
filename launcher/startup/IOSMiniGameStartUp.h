// IOSMiniGameStartUp: the start component of the separate start scene of review builds. After a short
// random pause it reads the packaged review date file ("minigameJson.json" unless dateInfoFileName
// names another) with plain file access and loads the review login scene "IOSMiniGame_Login" while
// the review window is open (ReviewWindow, as the launcher decides it), else the main scene
// "MainScene"; a missing file takes the main route. Main thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class IOSMiniGameStartUp : public vessa::Behaviour {
    VESSA_OBJECT(IOSMiniGameStartUp, vessa::Behaviour)
public:
    static constexpr const char* kDefaultDateFile = "minigameJson.json";

    IOSMiniGameStartUp() = default;

    std::string dateInfoFileName;

    // The path the date file is read from.
    std::string DateFilePath() const;
    // PluginTools::TryGetJson with this component's own error lines ("===GetJson...").
    static std::string GetJson(const nlohmann::ordered_json* object, std::string_view key,
                               std::string_view def);

protected:
    void Start() override;

private:
    vessa::Routine StartUp();
    vessa::Routine ReviewRoute();
    vessa::Routine MainRoute();
};
