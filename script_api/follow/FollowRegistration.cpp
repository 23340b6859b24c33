// Registration of the follow-bindings and the camera hook. Offsets cross as vector tables; cameras
// and transforms as engine objects; the camera hooks are taken as cells (the one kind of hook).
#include "script_api/follow/FollowRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "script_api/follow/BindCell.h"
#include "script_api/follow/CSBindManager.h"
#include "script_api/follow/CameraUpdateComponent.h"

namespace Game::Vek {

void RegisterScriptApiFollowTypes() {
    vessa::TypeRegistry::Register<BindCell>();
    vessa::TypeRegistry::Register<CameraUpdateComponent>();
}

void RegisterScriptApiFollow(lua::Registry& reg) {
    RegisterScriptApiFollowTypes();
    using M = CSBindManager;
    reg.Class<M>("Game.Vek.CSBindManager")
        .Constructor<>()
        .StaticProperty("Instance", [] { return &M::Instance(); })
        .Method("SetBindCamera", &M::SetBindCamera)
        .Method("BindPosAndRotate", &M::BindPosAndRotate)
        .Method("BindPostion", &M::BindPostion)
        .Method("BindRotate", &M::BindRotate)
        .Method("BindChildPostionAndRotate", &M::BindChildPostionAndRotate)
        .Method("BindUIPosOnMove", &M::BindUIPosOnMove)
        .Method("RemoveBind", &M::RemoveBind)
        .Method("GetUIPos", &M::GetUIPos)
        .Property("uiBindCamera", &M::uiBindCamera)
        .Property("sceneBindCamera", &M::sceneBindCamera)
        .Field("scaleX", &M::scaleX)
        .Field("scaleY", &M::scaleY)
        .Field("radioX", &M::radioX)
        .Field("radioY", &M::radioY);

    using B = BindCell;
    reg.Class<B>("Game.Vek.BindCell")
        .StaticMethod("UpdateCellCamera", &B::UpdateCellCamera)
        .StaticProperty("posHidden", [] { return B::posHidden; })
        .Method("SetUICamera", &B::SetUICamera)
        .Method("SetUICameraPosTarget", &B::SetUICameraPosTarget)
        .Method("SetPosTarget", &B::SetPosTarget)
        .Method("SetRotateTarget", &B::SetRotateTarget)
        .Method("SetCameraMode", &B::SetCameraMode)
        .Method("SetEnable", &B::SetEnable)
        .Method("SetSrcTransform", &B::SetSrcTransform)
        .Method("IsValidUpdate", &B::IsValidUpdate)
        .Method("OnMainCameraLateUpdate", &B::OnMainCameraLateUpdate)
        .ReadOnlyField("bCameraMode", &B::bCameraMode)
        .ReadOnlyField("bValid", &B::bValid);

    using C = CameraUpdateComponent;
    reg.Class<C>("Game.Vek.CameraUpdateComponent")
        .StaticMethod("AddCameraUpdateHook", [](BindCell* cell) { C::AddCameraUpdateHook(cell); })
        .StaticMethod("RemoveCameraUpdateHook", [](BindCell* cell) { C::RemoveCameraUpdateHook(cell); })
        .StaticMethod("ClearAllHook", &C::ClearAllHook)
        .StaticProperty("Instance", &C::Instance)
        .Method("SetForInstance", &C::SetForInstance)
        .Method("SetEnable", &C::SetEnable)
        .Method("SetPosition", &C::SetPosition)
        .Method("SetForward", &C::SetForward)
        .Method("SetHorMove", &C::SetHorMove)
        .Method("SetVerMove", &C::SetVerMove)
        .Field("bIsMainUpdate", &C::bIsMainUpdate)
        .Field("bStaticCamera", &C::bStaticCamera);
}

}  // namespace Game::Vek
