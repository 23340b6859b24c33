// CSToLuaInterManager: the script facade's static operations that the object-id API does not cover:
// pose, parent, layer and children of scene objects passed as object references (each registered
// with the id registry so scripts can go on by id); the platform and build facts the scripts read,
// from which the VM host also sets the build-symbol globals (BuildSymbolGlobals); the on-screen
// keyboard; full-screen movies; a collection of the managed heap; the developer frame-rate overlay;
// and the requests to restart or release the script VM. Services that live in other subsystems are
// reached through ScriptVmControl and FacadeHooks. A null or destroyed object where an operation
// needs one, or a missing VM host or main component, raises ScriptError. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "launcher/resources/ResourcePath.h"
#include "lua/Int64.h"

namespace Game::Vek {

class CSToLuaInterManager {
public:
    using GameObject = vessa::GameObject;
    using Transform = vessa::Transform;
    using ResourcePath = Resource::ResourcePath;

    static inline int intZonePackageTag = 100;

    // ---- the script VM ----
    static void ReStartLuaVm();
    static void ReleaseLuaVM();

    // ---- scene objects by reference ----
    // World pose when isWorld, else local.
    static void SetPosition(GameObject* obj, float x, float y, float z, bool isWorld = false);
    static void SetEulerRotation(GameObject* obj, float x, float y, float z, bool isWorld = false);
    static void SetRotation(GameObject* obj, float x, float y, float z, float w, bool isWorld = false);
    static void SetScale(GameObject* obj, float x, float y, float z);
    // Nothing for a null parent or when obj already is a direct child of it; else registers both
    // and re-parents keeping obj's world pose.
    static void SetGameObjectParent(GameObject* obj, GameObject* parent);
    static void SetGameObjectTransformZero(GameObject* obj);
    static void SetGameObjectLocalTransformZero(GameObject* obj);
    static void SetGameObjectLayer(GameObject* obj, int layer);
    // The descendant at a "/"-separated path below the transform (inactive ones included),
    // registered; null when none.
    static GameObject* GetChild(Transform* tr, std::string_view path);
    static GameObject* GetChild(GameObject* obj, std::string_view path);
    static GameObject* AddChild(GameObject* parent);
    static GameObject* AddChild(GameObject* parent, GameObject* prefab);

    // ---- screen and keyboard ----
    // A screen diagonal of at least 7 inches.
    static bool isPad();
    static bool isScreenKeyboardSupport();
    static vessa::Rect getScreenKeyboardArea();
    static int getScreenKeyboardHeight();
    static bool isScreenKeyboardVisible();
    static bool isScreenKeyboardHideInput();

    static int GetZonePackageTag() { return intZonePackageTag; }
    // type: 0 full controls, 1 minimal, 2 cancel on touch, 3 none. fillType: 0 none, 1 fit, 2 fill
    // (both keeping the aspect ratio), 3 stretch.
    static void PlayMovie(const std::string& path, int type = 3, int fillType = 3);
    static void SelkGC();

    // ---- developer overlay ----
    static void AddFrameFPS(bool showReporter);
    static void HideFrameFPS();
    static void ShowDebugNetDelay(float value);
    static void AdjustFrameFPSRect(int width, int height);
    static void SetKelpFPSShadow(bool bUseShadow, const vessa::Vector2& newOffsetX,
                                 const vessa::Vector2& newOffsetY);
    static void EnableDebugUWA(bool bEnable);

    // The binding's unsigned 64-bit switch as scripts set it (false at start).
    static inline bool& isUseUint64Userdata = lua::useUInt64Userdata;

    // ---- platform and build flags ----
    static bool isAndroid() { return ResourcePath::isAndroid; }
    static bool isIOS() { return ResourcePath::isIOS; }
    static bool isWin() { return ResourcePath::isWin; }
    static bool isEditor() { return ResourcePath::isEditor; }
    static bool isWinPublish() { return ResourcePath::isWinPublish; }
    static bool isWinGSPublish() { return ResourcePath::isWinGSPublish; }
    static bool isWinDownloadDev() { return ResourcePath::windowsDownloadDev; }
    static constexpr bool isWinUseBundleLua = true;
    static constexpr bool isEditorLoad = false;
    static constexpr bool isEditorLoadUI = false;
    static constexpr bool isEditorUseOptConfig = false;
    static constexpr bool isEditorShenHe = false;
    static constexpr bool isEditorDownload = false;
    static constexpr bool isSupportRecordMP4Screen = false;
    static constexpr bool isUsePCSDK = false;
    static constexpr bool isPCSDK_Tamvo = false;
    static constexpr bool isPCSDK_TamvoGS = false;
    static constexpr bool isPCSDK_TamvoGA = false;
    static constexpr bool isPCSDK_QQGame = false;
    static constexpr bool isPCSDK_Steam = false;
    static constexpr bool isPCSDK_YYGame = false;
    static constexpr bool isPCSDK_Qihoo = false;
    static constexpr bool isPCSDK_SpringGame = false;
    static constexpr bool isPCSDK_ShunWang = false;
    static constexpr bool isPCSDK_Game2144 = false;
    // The launcher's game-code flag while the game runs (it always does outside an editor).
    static bool isKelp();
    // The engine's development-player flag.
    static bool isDevelopBuild();
};

}  // namespace Game::Vek
