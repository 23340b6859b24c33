// Resource::UpdateSplashView: the full-screen splash picture of the base update UI with its one line
// of tips text (the first-run unpacking writes its progress there). Create instantiates the built-in
// "BaseRes/UpdateSplashView" under the root canvas, sizes it to cover the canvas with the picture's
// aspect kept (cropping the longer axis equally), draws it behind everything and loads the picture:
// "platformTexture/updateloading.jpg" from the data directory when present, else the packaged
// setting file "PlatformAll/updateloading.jpg" (Base64 text when the game-setting file is). The
// picture counts one load step of UpdateBaseUIManager, with or without a picture.
//
// The view owns the picture it holds (bgLoadingTex) and destroys it when it is replaced or dropped.
// A picture size of 0 in the preferences, or a screen without a size, falls back to the defaults
// instead of dividing by zero. Static state, main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace Resource {

class UpdateSplashView {
public:
    static inline vessa::Ref<vessa::GameObject> viewGameObject;
    static inline vessa::Ref<vessa::RawImage> splashImg;
    static inline vessa::Ref<vessa::Text> tipsText;
    static inline vessa::Ref<vessa::Texture2D> bgLoadingTex;
    static constexpr const char* TextureKeyX = "DefaultLoadingTextureSizeX";
    static constexpr const char* TextureKeyY = "DefaultLoadingTextureSizeY";
    static constexpr int32_t defaultSplashTextureX = 2340;
    static constexpr int32_t defaultSplashTextureY = 1080;
    // The canvas's reference resolution, which a screen without a size falls back to.
    static constexpr float kReferenceWidth = 1334;
    static constexpr float kReferenceHeight = 750;

    static void Create();
    static vessa::Texture2D* GetLoadingTexture() { return bgLoadingTex.Get(); }
    // Holds `tex` (destroying the picture held before, unless it is `tex` itself) and shows it.
    static void SetLoadingTexture(vessa::Texture2D* tex);
    static void DestroyLoadingTexture();
    static void ActiveTipsText(bool bActive);
    static void SetTipsText(const std::string& text);
    // Drops the view (the held picture stays held).
    static void Destroy();
    // Screen diagonal of 7 inches or more.
    static bool isPad();

    // The view's size in canvas units for a screen of width x height pixels and a picture of
    // textureX x textureY pixels (cover fit).
    static vessa::Vector2 CoverSize(float width, float height, float textureX, float textureY);
    // The picture load step: data-directory file if present, else the packaged setting file.
    static vessa::Routine LoadSplashTexture(std::string fileName, std::string streamSettingPath);
    // Shows `tex` (when given) and counts the load step.
    static void OnSplashTextureLoaded(vessa::Texture2D* tex);

    // Forgets every static (tests); nothing is destroyed.
    static void ResetForTests();
};

}  // namespace Resource
