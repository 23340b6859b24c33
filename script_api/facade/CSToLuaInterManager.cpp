#include "script_api/facade/CSToLuaInterManager.h"

#include <cmath>
#include <cstdint>

#include "engine/assets/GC.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/math/Color.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "launcher/scene/GameObjectExtend.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/base/ScriptError.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_api/facade/GameGlobal.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/CsToolsScene.h"

namespace Game::Vek {

namespace {

bool Live(const vessa::Object* o) {
    return o && !o->IsDestroyed();
}

vessa::Transform* Need(vessa::GameObject* obj, const char* op) {
    if (!Live(obj)) throw ScriptError(std::string(op) + ": the object is null");
    return obj->transform();
}

void ZeroPose(vessa::Transform* t, bool world) {
    if (world) {
        t->set_position(vessa::Vector3::zero());
        t->set_rotation(vessa::Quaternion::identity());
    } else {
        t->set_localPosition(vessa::Vector3::zero());
        t->set_localRotation(vessa::Quaternion::identity());
    }
    t->set_localScale(vessa::Vector3::one());
}

}  // namespace

// ---- the script VM ------------------------------------------------------------------------------

void CSToLuaInterManager::ReStartLuaVm() {
    if (!ScriptVmControl::restartLuaVm) throw ScriptError("ReStartLuaVm: there is no main component");
    ScriptVmControl::restartLuaVm();
}

void CSToLuaInterManager::ReleaseLuaVM() {
    if (!ScriptVmControl::releaseLuaVM) throw ScriptError("ReleaseLuaVM: there is no main component");
    ScriptVmControl::releaseLuaVM();
}

// ---- scene objects by reference -----------------------------------------------------------------

void CSToLuaInterManager::SetPosition(GameObject* obj, float x, float y, float z, bool isWorld) {
    Transform* t = Need(obj, "SetPosition");
    if (isWorld) {
        t->set_position(vessa::Vector3(x, y, z));
    } else {
        t->set_localPosition(vessa::Vector3(x, y, z));
    }
}

void CSToLuaInterManager::SetEulerRotation(GameObject* obj, float x, float y, float z, bool isWorld) {
    Transform* t = Need(obj, "SetEulerRotation");
    vessa::Quaternion q = vessa::Quaternion::Euler(x, y, z);
    if (isWorld) {
        t->set_rotation(q);
    } else {
        t->set_localRotation(q);
    }
}

void CSToLuaInterManager::SetRotation(GameObject* obj, float x, float y, float z, float w, bool isWorld) {
    Transform* t = Need(obj, "SetRotation");
    vessa::Quaternion q(x, y, z, w);
    if (isWorld) {
        t->set_rotation(q);
    } else {
        t->set_localRotation(q);
    }
}

void CSToLuaInterManager::SetScale(GameObject* obj, float x, float y, float z) {
    Need(obj, "SetScale")->set_localScale(vessa::Vector3(x, y, z));
}

void CSToLuaInterManager::SetGameObjectParent(GameObject* obj, GameObject* parent) {
    if (!Live(parent)) return;
    Transform* t = Need(obj, "SetGameObjectParent");
    if (t->parent() == parent->transform()) return;
    CSGameIDPool& pool = CSGameIDPool::Instance();
    pool.AddGameObject(obj);
    pool.AddGameObject(parent);
    t->SetParent(parent->transform(), true);
    t->hasChanged = true;
}

void CSToLuaInterManager::SetGameObjectTransformZero(GameObject* obj) {
    if (!Live(obj)) return;
    CSGameIDPool::Instance().AddGameObject(obj);
    ZeroPose(obj->transform(), true);
}

void CSToLuaInterManager::SetGameObjectLocalTransformZero(GameObject* obj) {
    if (!Live(obj)) return;
    CSGameIDPool::Instance().AddGameObject(obj);
    ZeroPose(obj->transform(), false);
}

void CSToLuaInterManager::SetGameObjectLayer(GameObject* obj, int layer) {
    Need(obj, "SetGameObjectLayer");
    GameObjectExtend::SetGameObjectLayer(obj, layer);
}

vessa::GameObject* CSToLuaInterManager::GetChild(Transform* tr, std::string_view path) {
    if (!Live(tr)) throw ScriptError("GetChild: the transform is null");
    Transform* found = tr->Find(path);
    if (!found) return nullptr;
    CSGameIDPool::Instance().AddGameObject(found->gameObject());
    return found->gameObject();
}

vessa::GameObject* CSToLuaInterManager::GetChild(GameObject* obj, std::string_view path) {
    return GetChild(Need(obj, "GetChild"), path);
}

vessa::GameObject* CSToLuaInterManager::AddChild(GameObject* parent) {
    GameObject* go = CsToolsScene::AddChild(parent);
    CSGameIDPool::Instance().AddGameObject(go);
    return go;
}

vessa::GameObject* CSToLuaInterManager::AddChild(GameObject* parent, GameObject* prefab) {
    GameObject* go = CsToolsScene::AddChild(parent, prefab);
    CSGameIDPool::Instance().AddGameObject(go);
    return go;
}

// ---- screen and keyboard ------------------------------------------------------------------------

bool CSToLuaInterManager::isPad() {
    int w = vessa::Screen::width();
    int h = vessa::Screen::height();
    // The sum is a 32-bit integer (wrapping, never undefined) before the float root.
    auto sum = static_cast<int32_t>(static_cast<uint32_t>(w) * static_cast<uint32_t>(w) +
                                    static_cast<uint32_t>(h) * static_cast<uint32_t>(h));
    float d = std::sqrt(static_cast<float>(sum));
    float dpi = vessa::Screen::dpi();
    // A density of 0 makes the diagonal infinite (or undefined for an empty screen).
    if (dpi == 0) return d > 0;
    return d / dpi >= 7.0f;
}

bool CSToLuaInterManager::isScreenKeyboardSupport() {
    return vessa::TouchScreenKeyboard::isSupported();
}

vessa::Rect CSToLuaInterManager::getScreenKeyboardArea() {
    return vessa::TouchScreenKeyboard::area();
}

int CSToLuaInterManager::getScreenKeyboardHeight() {
    return static_cast<int>(std::trunc(getScreenKeyboardArea().height));
}

bool CSToLuaInterManager::isScreenKeyboardVisible() {
    return vessa::TouchScreenKeyboard::visible();
}

bool CSToLuaInterManager::isScreenKeyboardHideInput() {
    return vessa::TouchScreenKeyboard::hideInput;
}

void CSToLuaInterManager::PlayMovie(const std::string& path, int type, int fillType) {
    if (FacadeHooks::playFullScreenMovie)
        FacadeHooks::playFullScreenMovie(path, vessa::Color::black(), type, fillType);
}

void CSToLuaInterManager::SelkGC() {
    vessa::GC::Collect();
}

// ---- developer overlay --------------------------------------------------------------------------

void CSToLuaInterManager::AddFrameFPS(bool showReporter) {
    if (!FacadeHooks::addFrameFPS) throw ScriptError("AddFrameFPS: there is no main component");
    GameGlobal::bDebugMode = true;
    FacadeHooks::addFrameFPS(showReporter);
}

void CSToLuaInterManager::HideFrameFPS() {
    if (FacadeHooks::hideFrameFPS) FacadeHooks::hideFrameFPS();
}

void CSToLuaInterManager::ShowDebugNetDelay(float value) {
    if (FacadeHooks::showDebugNetDelay) FacadeHooks::showDebugNetDelay(value);
}

void CSToLuaInterManager::AdjustFrameFPSRect(int width, int height) {
    if (FacadeHooks::adjustFrameFPSRect) FacadeHooks::adjustFrameFPSRect(width, height);
}

void CSToLuaInterManager::SetKelpFPSShadow(bool bUseShadow, const vessa::Vector2& newOffsetX,
                                           const vessa::Vector2& newOffsetY) {
    if (FacadeHooks::setKelpFPSShadow) FacadeHooks::setKelpFPSShadow(bUseShadow, newOffsetX, newOffsetY);
}

void CSToLuaInterManager::EnableDebugUWA(bool bEnable) {
    if (FacadeHooks::enableDebugUWA) FacadeHooks::enableDebugUWA(bEnable);
}

// ---- flags --------------------------------------------------------------------------------------

bool CSToLuaInterManager::isKelp() {
    return FacadeHooks::launcherIsKelp && FacadeHooks::launcherIsKelp();
}

bool CSToLuaInterManager::isDevelopBuild() {
    return vessa::Application::isDebugBuild();
}

}  // namespace Game::Vek
