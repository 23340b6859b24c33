// Registration of the spatial query classes. Values cross as the binding makes them cross:
// vectors and quaternions as tables, the camera as its engine object (nil for none), lists as
// fresh tables (so GetAllSurfaceList gives the scripts a copy of the shared list, not the list
// itself), and a ScriptError thrown by an operation as a script error in the calling script.
#include "script_api/spatial/SpatialRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "lua/Binding.h"
#include "script_api/spatial/NaviMeshUtils.h"
#include "script_api/spatial/PhysicHelper.h"

namespace Game::Vek {

namespace {

using vessa::NavMeshHit;
using vessa::RaycastHit;

// The collider classes, so the collider of a hit record reaches scripts (and through the engine's
// own registered bases, its object, layer and name). Registered only where no other folder did.
template <class T>
void RegisterColliderClass(lua::Registry& reg, const char* path) {
    if (!reg.ClassOf<T>()) reg.Class<T>(path);
}

void RegisterColliders(lua::Registry& reg) {
    if (!reg.ClassOf<vessa::Collider>())
        reg.Class<vessa::Collider>("VessaEngine.Collider")
            .Property("isTrigger", &vessa::Collider::isTrigger, &vessa::Collider::set_isTrigger);
    RegisterColliderClass<vessa::BoxCollider>(reg, "VessaEngine.BoxCollider");
    RegisterColliderClass<vessa::SphereCollider>(reg, "VessaEngine.SphereCollider");
    RegisterColliderClass<vessa::CapsuleCollider>(reg, "VessaEngine.CapsuleCollider");
    RegisterColliderClass<vessa::MeshCollider>(reg, "VessaEngine.MeshCollider");
}

void RegisterHitRecords(lua::Registry& reg) {
    if (!reg.ClassOf<RaycastHit>()) {
        reg.Class<RaycastHit>("VessaEngine.RaycastHit")
            .ReadOnlyField("point", &RaycastHit::point)
            .ReadOnlyField("normal", &RaycastHit::normal)
            .ReadOnlyField("distance", &RaycastHit::distance)
            .ReadOnlyField("triangleIndex", &RaycastHit::triangleIndex)
            .Property("collider", [](const RaycastHit& h) -> vessa::Collider* { return h.collider.Get(); });
    }
    if (!reg.ClassOf<NavMeshHit>()) {
        reg.Class<NavMeshHit>("VessaEngine.NavMeshHit")
            .ReadOnlyField("position", &NavMeshHit::position)
            .ReadOnlyField("normal", &NavMeshHit::normal)
            .ReadOnlyField("distance", &NavMeshHit::distance)
            .ReadOnlyField("mask", &NavMeshHit::mask)
            .ReadOnlyField("hit", &NavMeshHit::hit);
    }
}

void RegisterNaviMeshUtils(lua::Registry& reg) {
    using N = NaviMeshUtils;
    reg.Class<N>("Game.Vek.NaviMeshUtils")
        .StaticField("hitHeight", &N::hitHeight)
        .StaticField("hitDistance", &N::hitDistance)
        .StaticField("NoHitHeight", &N::NoHitHeight)
        .StaticField("NoHitLayer", &N::NoHitLayer)
        .StaticField("m_maxShareHitCount", &N::m_maxShareHitCount)
        .StaticField("m_shareHits", &N::m_shareHits)
        .StaticField("m_fastHits", &N::m_fastHits)
        .StaticField("m_surfaces", &N::m_surfaces)
        .StaticField("m_shareNavHit", &N::m_shareNavHit)
        .StaticField("m_tempV2", &N::m_tempV2)
        .StaticField("m_tempV3", &N::m_tempV3)
        .StaticField("m_temp2V3", &N::m_temp2V3)
        .StaticField("down", &N::down)
        .StaticMethod("ResetHitCacheBuffer", &N::ResetHitCacheBuffer)
        .StaticMethod("GetSurface", &N::GetSurface)
        .StaticMethod("GetNearSurface", &N::GetNearSurface)
        .StaticMethod("GetFarSurface", &N::GetFarSurface)
        .StaticMethod("GetAllSurfaceList",
                      [](float x, float y, int layerMask) -> const std::vector<float>& {
                          return N::GetAllSurfaceList(x, y, layerMask);
                      })
        .StaticMethod("GetAllSurfaceArray", &N::GetAllSurfaceArray)
        .StaticMethod("GetSurfaceLayer", &N::GetSurfaceLayer)
        .StaticMethod("GetNearSurfaceLayer", &N::GetNearSurfaceLayer)
        .StaticMethod("GetFarSurfaceLayer", &N::GetFarSurfaceLayer)
        .StaticMethod("HitSurface", &N::HitSurface)
        .StaticMethod("HitNearSurface", &N::HitNearSurface)
        .StaticMethod("HitAllSurfaceCount", &N::HitAllSurfaceCount)
        .StaticMethod("HitUpOrDownNearSurface", &N::HitUpOrDownNearSurface)
        .StaticMethod("GetUpOrDownNearSurface", &N::GetUpOrDownNearSurface)
        .StaticMethod("ValidNaviPosition", &N::ValidNaviPosition)
        .StaticMethod("ValidNaviPosition3D", &N::ValidNaviPosition3D)
        .StaticMethod("SampleNearPosition", &N::SampleNearPosition)
        .StaticMethod("CheckLineWalkable", &N::CheckLineWalkable)
        .StaticMethod("GetAreaBlock", &N::GetAreaBlock)
        .StaticMethod("GetAreaBlockName", &N::GetAreaBlockName)
        .StaticMethod("GetScreenHitPoint", &N::GetScreenHitPoint);
}

void RegisterPhysicHelper(lua::Registry& reg) {
    using P = PhysicHelper;
    reg.Class<P>("Game.Vek.PhysicHelper")
        .StaticField("m_shareHits", &P::m_shareHits)
        .StaticMethod("BoxCastHitDistance", &P::BoxCastHitDistance)
        .StaticMethod("BoxCastHitPoint", &P::BoxCastHitPoint)
        .StaticMethod("IsRaycatHit", &P::IsRaycatHit);
}

}  // namespace

void RegisterSpatial(lua::Registry& reg) {
    RegisterColliders(reg);
    RegisterHitRecords(reg);
    RegisterNaviMeshUtils(reg);
    RegisterPhysicHelper(reg);
}

}  // namespace Game::Vek
