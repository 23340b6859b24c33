#include "script_runtime/AppEditorLoad.h"

vessa::Object* AppEditorLoad::LoadAssetAtPath(std::string_view) {
    return nullptr;
}
vessa::Object* AppEditorLoad::LoadGameObjectAtPath(std::string_view) {
    return nullptr;
}
std::optional<std::vector<vessa::Object*>> AppEditorLoad::LoadAllAssetAtPath(std::string_view) {
    return std::nullopt;
}
std::optional<std::vector<vessa::Object*>> AppEditorLoad::LoadAllSpritesAtPath(std::string_view) {
    return std::nullopt;
}
std::optional<std::string> AppEditorLoad::GetModelAnimationPath(std::string_view, std::string_view) {
    return std::nullopt;
}
vessa::Object* AppEditorLoad::LoadModelAnimation(std::string_view) {
    return nullptr;
}
