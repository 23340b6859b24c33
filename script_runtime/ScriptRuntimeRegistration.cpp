#include "script_runtime/ScriptRuntimeRegistration.h"

#include <sstream>
#include <stdexcept>

#include "lua/Binding.h"
#include "script_runtime/AppEditorLoad.h"
#include "script_runtime/ClientErrorManager.h"
#include "script_runtime/Loom.h"
#include "script_runtime/LuaCheckEnum.h"
#include "script_runtime/LuaCheckEnum2.h"
#include "script_runtime/LuaCheckEnum3.h"
#include "script_runtime/LuaElements.h"
#include "script_runtime/LuaLoadAssetHelper.h"
#include "script_runtime/LuaLoader.h"
#include "script_runtime/LuaTypeCaster.h"
#include "script_runtime/ScriptWaitModule.h"
#include "script_runtime/Util.h"
#include "script_runtime/VmHostRegistration.h"

namespace {

using namespace Game::Vek;
using vessa::AssetBundle;
using vessa::Object;

void RegisterLoader(lua::Registry& reg) {
    reg.Class<LuaLoader>("Game.Vek.LuaLoader")
        .Factory([] { return LuaLoader::New(); })
        .Method("ReadFile",
                [](LuaLoader& l, std::string fileName) {
                    auto bytes = l.ReadFile(fileName);
                    return bytes ? lua::ByteArray(std::string_view(*bytes)) : lua::ByteArray();
                })
        .Method("AddBundle", &LuaLoader::AddBundle)
        .StaticMethod("SetLuaCoreLoadBundle", &LuaLoader::SetLuaCoreLoadBundle)
        .StaticMethod("SetLuaLoadBundle", &LuaLoader::SetLuaLoadBundle)
        .StaticMethod("AddExtLuaLoadBundle", &LuaLoader::AddExtLuaLoadBundle)
        .StaticMethod("RemoveExtLuaLoadBundle", &LuaLoader::RemoveExtLuaLoadBundle)
        .StaticMethod("ClearAllExtLuaLoadBundle", &LuaLoader::ClearAllExtLuaLoadBundle)
        .StaticMethod("InsertLuaScript", &LuaLoader::InsertLuaScript)
        .StaticMethod("InsertLuaScriptBytes",
                      [](const std::string& key, lua::ByteArray bytes, bool replace) {
                          if (bytes.IsNull())
                              throw std::invalid_argument("InsertLuaScriptBytes: bytes expected, got nil");
                          LuaLoader::InsertLuaScriptBytes(key, bytes.view(), replace);
                      })
        .StaticMethod("RemoveLuaScript", &LuaLoader::RemoveLuaScript)
        .StaticMethod("ClearAllLuaScript", &LuaLoader::ClearAllLuaScript)
        .StaticMethod("SetReadDelete", &LuaLoader::SetReadDelete)
        .StaticField("bExeLoadLocalFiles", &LuaLoader::bExeLoadLocalFiles);
    reg.Class<Util>("Game.Vek.Util").StaticProperty("DataPath", &Util::DataPath);
}

// A script action queued on Loom: the function gets the parameter; a function whose VM is gone
// does nothing.
Loom::Action ScriptAction(lua::FunctionHandle fn) {
    return [fn = std::move(fn)](const std::any& p) {
        const lua::Value* v = std::any_cast<lua::Value>(&p);
        fn.Call(v ? *v : lua::Value());
    };
}

void RegisterLoom(lua::Registry& reg) {
    reg.Class<Loom>("Game.Vek.Loom")
        .StaticMethod("Create", &Loom::Create)
        .StaticMethod("Destroy", &Loom::Destroy)
        .StaticProperty("Instance", &Loom::Instance)
        .StaticProperty("MainThread",
                        [] {
                            std::ostringstream s;
                            if (Loom::MainThread() != std::thread::id()) s << Loom::MainThread();
                            return s.str();
                        })
        .StaticMethod(
            "RunOnMainThread",
            [](lua::FunctionHandle fn, lua::Value param) {
                Loom::RunOnMainThread(ScriptAction(std::move(fn)), param);
            },
            lua::Default(lua::Value()))
        .StaticMethod(
            "RunOnMainThreadDelay",
            [](lua::FunctionHandle fn, int delayFrame, lua::Value param) {
                Loom::RunOnMainThreadDelay(ScriptAction(std::move(fn)), delayFrame, param);
            },
            lua::Default(lua::Value()))
        .StaticMethod("LogOnMainThread", [](std::string msg) { Loom::LogOnMainThread(std::move(msg)); })
        .StaticMethod("LogErrorOnMainThread",
                      [](std::string msg) { Loom::LogErrorOnMainThread(std::move(msg)); })
        .StaticMethod("SetMaxPerFrameCall", &Loom::SetMaxPerFrameCall)
        .StaticMethod("SetMaxThread", &Loom::SetMaxThread)
        // A script function can only run on the VM's thread: the action runs at the next drain on
        // the main thread instead of on a worker, which would run the VM from two threads at once.
        .StaticMethod("RunOnSubThread",
                      [](lua::FunctionHandle fn) { Loom::RunOnMainThread(ScriptAction(std::move(fn)), {}); })
        .StaticMethod("Clear", &Loom::Clear);

    reg.Class<ClientErrorManager>("Game.Vek.ClientErrorManager")
        .StaticProperty("Instance", [] { return &ClientErrorManager::Instance(); })
        .Factory([] { return ClientErrorManager::New(); })
        .Method("Register", &ClientErrorManager::Register)
        .Method("UnRegister", &ClientErrorManager::UnRegister)
        .Method("SetHandLogFunc", &ClientErrorManager::SetHandLogFunc)
        .Method("ClearCallback", &ClientErrorManager::ClearCallback)
        .Property("bRegister", &ClientErrorManager::bRegister, &ClientErrorManager::set_bRegister)
        .Property("cullNormal", &ClientErrorManager::cullNormal, &ClientErrorManager::set_cullNormal);
}

int ElementsNew(lua_State* L) {
    lua::Push(L, std::make_shared<LuaElements>(LuaElements::FromStack(L, 1)));
    return 1;
}

int ElementsSetArgs(lua_State* L) {
    LuaElements* self = lua::detail::SelfAt<LuaElements>(L, 1, "Game.Vek.LuaElements:SetArgs");
    self->SetArgs(LuaElements::FromStack(L, 2));
    return 0;
}

void RegisterHelpers(lua::Registry& reg) {
    reg.Class<LuaElements>("Game.Vek.LuaElements")
        .RawStaticMethod("New", ElementsNew)
        .RawMethod("SetArgs", ElementsSetArgs)
        .Method("Release", &LuaElements::Release);

    using H = LuaLoadAssetHelper;
    reg.Class<H>("Game.Vek.LuaLoadAssetHelper")
        .StaticMethod("LoadBundleObject", &H::LoadBundleObject)
        .StaticMethod("LoadBundleObjects", &H::LoadBundleObjects)
        .StaticMethod("LoadBundleGameObject", &H::LoadBundleGameObject)
        .StaticMethod("LoadBundleGameObjects", &H::LoadBundleGameObjects)
        .StaticMethod("LoadBundleSprite", &H::LoadBundleSprite)
        .StaticMethod("LoadBundleSprites", &H::LoadBundleSprites)
        .StaticMethod("LoadBundleTextAsset", &H::LoadBundleTextAsset)
        .StaticMethod("LoadBundleTextAssets", &H::LoadBundleTextAssets)
        .StaticMethod("LoadBundleTexture", &H::LoadBundleTexture)
        .StaticMethod("LoadBundleTextures", &H::LoadBundleTextures)
        .StaticMethod("LoadBundleTexture2D", &H::LoadBundleTexture2D)
        .StaticMethod("LoadBundleTexture2Ds", &H::LoadBundleTexture2Ds)
        .StaticMethod("LoadBundleTexture3D", &H::LoadBundleTexture3D)
        .StaticMethod("LoadBundleTexture3Ds", &H::LoadBundleTexture3Ds)
        .StaticMethod("LoadBundleMaterial", &H::LoadBundleMaterial)
        .StaticMethod("LoadBundleMaterials", &H::LoadBundleMaterials)
        .StaticMethod("LoadBundleMesh", &H::LoadBundleMesh)
        .StaticMethod("LoadBundleMeshs", &H::LoadBundleMeshs)
        .StaticMethod("LoadBundleAudioClip", &H::LoadBundleAudioClip)
        .StaticMethod("LoadBundleAudioClips", &H::LoadBundleAudioClips)
        .StaticMethod("LoadBundleAnimationClip", &H::LoadBundleAnimationClip)
        .StaticMethod("LoadBundleAnimationClips", &H::LoadBundleAnimationClips)
        .StaticMethod("LoadBundleAnimatorController", &H::LoadBundleAnimatorController)
        .StaticMethod("LoadBundleAnimatorControllers", &H::LoadBundleAnimatorControllers);

    using C = LuaTypeCaster;
    reg.Class<C>("Game.Vek.LuaTypeCaster")
        .StaticMethod("CastToGameObject", &C::CastToGameObject)
        .StaticMethod("CastToSprite", &C::CastToSprite)
        .StaticMethod("CastToTexture", &C::CastToTexture)
        .StaticMethod("CastToTexture2D", &C::CastToTexture2D)
        .StaticMethod("CastToTexture3D", &C::CastToTexture3D)
        .StaticMethod("CastToTextAsset", &C::CastToTextAsset)
        .StaticMethod("CastToMaterial", &C::CastToMaterial)
        .StaticMethod("CastToMesh", &C::CastToMesh)
        .StaticMethod("CastToAnimationClip", &C::CastToAnimationClip)
        .StaticMethod("CastToAudioClip", &C::CastToAudioClip)
        .StaticMethod("CastToAnimatorController", &C::CastToAnimatorController);

    reg.Class<LuaCheckEnum>("LuaCheckEnum").Constructor<>();
    reg.Class<LuaCheckEnum2>("LuaCheckEnum2").Constructor<>();
    reg.Class<LuaCheckEnum3>("LuaCheckEnum3").Constructor<>();

    reg.Class<AppEditorLoad>("AppEditorLoad")
        .StaticMethod("LoadAssetAtPath", &AppEditorLoad::LoadAssetAtPath)
        .StaticMethod("LoadGameObjectAtPath", &AppEditorLoad::LoadGameObjectAtPath)
        .StaticMethod("LoadAllAssetAtPath", &AppEditorLoad::LoadAllAssetAtPath)
        .StaticMethod("LoadAllSpritesAtPath", &AppEditorLoad::LoadAllSpritesAtPath)
        .StaticMethod("GetModelAnimationPath", &AppEditorLoad::GetModelAnimationPath)
        .StaticMethod("LoadModelAnimation", &AppEditorLoad::LoadModelAnimation);
}

}  // namespace

void RegisterScriptRuntime(lua::Registry& reg) {
    RegisterLoader(reg);
    RegisterLoom(reg);
    RegisterHelpers(reg);
    ScriptWaitModule::RegisterTypes(reg);
    RegisterVmHost(reg);
}
