// The editor's asset-loading facade, seen by the scripts as the global AppEditorLoad. Outside the
// editor there is nothing to load by path, so every operation gives null.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

class AppEditorLoad : public vessa::Behaviour {
    VESSA_OBJECT(AppEditorLoad, vessa::Behaviour)
public:
    static vessa::Object* LoadAssetAtPath(std::string_view path);
    static vessa::Object* LoadGameObjectAtPath(std::string_view path);
    static std::optional<std::vector<vessa::Object*>> LoadAllAssetAtPath(std::string_view path);
    static std::optional<std::vector<vessa::Object*>> LoadAllSpritesAtPath(std::string_view path);
    static std::optional<std::string> GetModelAnimationPath(std::string_view modelPath,
                                                            std::string_view animName);
    static vessa::Object* LoadModelAnimation(std::string_view path);
};
