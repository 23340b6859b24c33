/*
 * Makes the level-of-detail and distance-culling components known to the engine's type registry
 * and to Lua. RegisterLodRender is the entry point for both: it registers the types, then runs one
 * binding function for the scene driver, one for the model manager and its volumes, and one for
 * the distance families. Members are bound by pointer where the C++ signature fits, and through
 * small lambdas where a nil check, a choice of overload or a fixed argument is needed. The
 * distance families go through two templates that take the script names as arguments.
 */
#include "render/scene/LodRegistration.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "render/scene/DynamicCullChildParent.h"
#include "render/scene/DynamicCullParent.h"
#include "render/scene/DynamicFarVisuableChildParent.h"
#include "render/scene/DynamicFarVisuableParent.h"
#include "render/scene/GrassInstanceVolume.h"
#include "render/scene/LodMaterial.h"
#include "render/scene/LodVolume.h"
#include "render/scene/ModelLodManager.h"
#include "render/scene/ModelLodVolume.h"
#include "render/scene/SceneVolumeChild.h"
#include "render/scene/SceneVolumeLOD.h"
#include "render/scene/SplashInstanceVolume.h"

using vessa::GameObject;

namespace {

// Turns a nil argument from a script into an exception that names the method and the argument,
// before the C++ function can use the pointer. For example, a null camera with "UpdateLod: camera"
// throws "UpdateLod: camera is nil". A valid pointer comes back unchanged, so the check can be
// wrapped around an argument in place.
template <class T>
const T* Need(const T* p, const char* what) {
    if (!p) throw std::invalid_argument(std::string(what) + " is nil");
    return p;
}

// Binds the scene driver: its settings and volume lists as fields, its update calls as methods,
// and its level and height calculations as static methods. The calculations need no driver object;
// a script passes in the volume, the camera's object and the half-angle value.
void RegisterSceneVolumeLOD(lua::Registry& reg) {
    using S = SceneVolumeLOD;
    using Objects = const GameObject*;
    reg.Class<S>("SceneVolumeLOD")
        .Field("step", &S::step)
        .Field("lodVolumes", &S::lodVolumes)
        .Field("grassInstanceVolumes", &S::grassInstanceVolumes)
        .Field("grassInstanceLowVolumes", &S::grassInstanceLowVolumes)
        .Field("splashInstanceVolumes", &S::splashInstanceVolumes)
        .Field("showGrass", &S::showGrass)
        .Field("isCombine", &S::isCombine)
        .Field("showSplash", &S::showSplash)
        .Method("SetRole", &S::SetRole)
        .Method("UpdateGrassRoot", &S::UpdateGrassRoot)
        .Method("UpdateSplashShow", &S::UpdateSplashShow)
        .Method("UpdateChildData", &S::UpdateChildData)
        .Method(
            "SpawnMaterial",
            [](S& s, vessa::Material* base) {
                // Need takes and returns a pointer to const, so the cast gives back the non-const
                // access that `base` had on entry.
                return s.SpawnMaterial(const_cast<vessa::Material*>(Need(base, "SpawnMaterial: baseMat")));
            })
        .Method("DespawnMaterial",
                [](S& s, vessa::Material* base, vessa::Material* copy) {
                    // As separate statements these checks run in order, so when both arguments are
                    // nil the error names baseMat.
                    Need(base, "DespawnMaterial: baseMat");
                    Need(copy, "DespawnMaterial: crossMaterial");
                    s.DespawnMaterial(base, copy);
                })
        .StaticMethod("GetCurrentLOD",
                      [](const LodVolume* v, Objects cam, float halfAngle) {
                          // GetCurrentLOD is registered twice, once for a volume and once for a
                          // bare threshold list; the lambdas' parameter lists tell the C++
                          // overloads apart. The order in which C++ evaluates the two Need calls
                          // is unspecified, so with both arguments nil either one may be named in
                          // the error.
                          return S::GetCurrentLOD(Need(v, "GetCurrentLOD: lodGroup"),
                                                  Need(cam, "GetCurrentLOD: camera"), halfAngle);
                      })
        .StaticMethod("GetCurrentLOD", [](const std::vector<float>& lods, int maxLOD, float h,
                                          Objects cam) { return S::GetCurrentLOD(lods, maxLOD, h, cam); })
        .StaticMethod("GetGrassCurrentLOD",
                      [](const GrassInstanceVolume* v, Objects cam, float halfAngle) {
                          // Grass and splash volumes have method names of their own, so the script
                          // picks the kind by name and not by overload.
                          return S::GetGrassCurrentLOD(Need(v, "GetGrassCurrentLOD: volume"),
                                                       Need(cam, "GetGrassCurrentLOD: camera"), halfAngle);
                      })
        .StaticMethod("GetSplashCurrentLOD",
                      [](const SplashInstanceVolume* v, Objects cam, float halfAngle) {
                          return S::GetSplashCurrentLOD(Need(v, "GetSplashCurrentLOD: volume"),
                                                        Need(cam, "GetSplashCurrentLOD: camera"), halfAngle);
                      })
        .StaticMethod("GetRelativeHeight",
                      [](const LodVolume* v, Objects cam, float halfAngle) {
                          // The three relative-height methods follow the same pattern as the level
                          // methods: the volume and the camera are checked, the half angle is
                          // passed on as it is.
                          return S::GetRelativeHeight(Need(v, "GetRelativeHeight: lodGroup"),
                                                      Need(cam, "GetRelativeHeight: camera"), halfAngle);
                      })
        .StaticMethod("GetGrassRelativeHeight",
                      [](const GrassInstanceVolume* v, Objects cam, float halfAngle) {
                          return S::GetGrassRelativeHeight(Need(v, "GetGrassRelativeHeight: volume"),
                                                           Need(cam, "GetGrassRelativeHeight: camera"),
                                                           halfAngle);
                      })
        .StaticMethod(
            "GetSplashRelativeHeight", [](const SplashInstanceVolume* v, Objects cam, float halfAngle) {
                return S::GetSplashRelativeHeight(Need(v, "GetSplashRelativeHeight: volume"),
                                                  Need(cam, "GetSplashRelativeHeight: camera"), halfAngle);
            });
}

// Binds the model side: the mesh entry, the manager that scripts reach through Instance, and the
// volume. Instance is bound with a getter alone, which asks for the manager on each read, so no
// pointer is captured at registration and scripts cannot assign it.
void RegisterModelLod(lua::Registry& reg) {
    // The one class here bound with a constructor, so a script can create an empty entry and then
    // set its renders.
    reg.Class<ModelLodMesh>("ModelLodMesh").Constructor<>().Field("renders", &ModelLodMesh::renders);

    using M = ModelLodManager;
    // Waits cross as their seconds (scripts have no wait objects).
    reg.Class<M>("ModelLodManager")
        .StaticProperty("Instance", [] { return M::Instance(); })
        .Field("mCamera", &M::mCamera)
        .Field("step", &M::step)
        .Property(
            "waitTimeFrame", [](const M& m) { return m.waitTimeFrame.seconds; },
            [](M& m, float s) { m.waitTimeFrame.seconds = s; })
        .Property(
            "waitTimeOne", [](const M& m) { return m.waitTimeOne.seconds; },
            [](M& m, float s) { m.waitTimeOne.seconds = s; })
        .Field("ignoreMask", &M::ignoreMask)
        .Method("SetForceLod", &M::SetForceLod)
        .Method("AddVolume", &M::AddVolume)
        .Method("RemoveVolume", &M::RemoveVolume);

    using V = ModelLodVolume;
    using Objects = const GameObject*;
    // The field names keep the C++ spelling, capitals included. UpdateLod goes through a lambda
    // because its camera must not be nil; the other instance methods are bound directly.
    reg.Class<V>("ModelLodVolume")
        .Field("lodList", &V::lodList)
        .Field("lastLod", &V::lastLod)
        .Field("MaxLod", &V::MaxLod)
        .Field("Size", &V::Size)
        .Field("lastPosition", &V::lastPosition)
        .Field("ScreenRelativeTransitionHeight", &V::ScreenRelativeTransitionHeight)
        .Field("MinDistance", &V::MinDistance)
        .Method("SetLODS", &V::SetLODS)
        .Method("UpdateLod", [](V& v, Objects cam,
                                float halfAngle) { v.UpdateLod(Need(cam, "UpdateLod: camera"), halfAngle); })
        .Method("ForceLod", &V::ForceLod)
        .Method("DisableForceLod", &V::DisableForceLod)
        .Method("GetMaxLod", &V::GetMaxLod)
        .Method("IsPositionChange", &V::IsPositionChange)
        .StaticMethod("GetCurrentLOD",
                      [](const V* v, Objects cam, float halfAngle) {
                          // The two forms of GetCurrentLOD are split here in the same way as on
                          // the scene driver, by volume or by threshold list.
                          return V::GetCurrentLOD(Need(v, "GetCurrentLOD: volume"),
                                                  Need(cam, "GetCurrentLOD: camera"), halfAngle);
                      })
        .StaticMethod("GetCurrentLOD", [](const std::vector<float>& lods, int maxLOD, float h,
                                          Objects cam) { return V::GetCurrentLOD(lods, maxLOD, h, cam); })
        .StaticMethod("GetRelativeHeight", [](const V* v, Objects cam, float halfAngle) {
            return V::GetRelativeHeight(Need(v, "GetRelativeHeight: volume"),
                                        Need(cam, "GetRelativeHeight: camera"), halfAngle);
        });
}

// The four parents and four members share one shape; only names differ.
template <class P>
void Parent(lua::Registry& reg, const char* path, const char* distance, bool withDepth, const char* en,
            const char* enNow, const char* dis, const char* disNow) {
    // The class binding is kept in a variable so that the optional depth field can be added after
    // the common chain.
    auto c = reg.Class<P>(path);
    // The parameter `distance` is the script's name for the field, while &P::distance is the C++
    // member. Each pair of enable or disable names reaches one C++ function; the Immediate name
    // passes true and the plain one false. maxHandlePerFrame is static, so setting it through one
    // parent class is not limited to a single object.
    c.StaticField("maxHandlePerFrame", &P::maxHandlePerFrame)
        .Field("role", &P::role)
        .Field("checkTime", &P::checkTime)
        .Field(distance, &P::distance)
        .Method("SetRole", &P::SetRole)
        .Method("SetRoleByID", &P::SetRoleByID)
        .Method(en, [](P& p) { p.EnableChildren(false); })
        .Method(enNow, [](P& p) { p.EnableChildren(true); })
        .Method(dis, [](P& p) { p.DisableChildren(false); })
        .Method(disNow, [](P& p) { p.DisableChildren(true); })
        .Method("ForceCheck", &P::ForceCheck);
    // This is a plain if, not if constexpr, so the line is compiled for every P: a parent type
    // needs a maxDepth member even when it passes false here.
    if (withDepth) c.Field("maxDepth", &P::maxDepth);
}

// Binds one member class of a distance family. The script names for the check, enable and disable
// calls differ by family, but they lead to the same Check, EnableMember and DisableMember. The
// lambdas return nothing, so a script gets no result from these calls.
template <class M>
void Member(lua::Registry& reg, const char* path, const char* distance, bool withRenderer, const char* check,
            const char* en, const char* dis) {
    auto c = reg.Class<M>(path);
    c.Field("role", &M::role)
        .Field("checkTime", &M::checkTime)
        .Field(distance, &M::distance)
        .Method(check, [](M& m) { m.Check(); })
        .Method(en, [](M& m) { m.EnableMember(); })
        .Method(dis, [](M& m) { m.DisableMember(); });
    // As with maxDepth, `render` has to exist in every M, because the flag decides at run time
    // whether scripts see it and not whether this line compiles.
    if (withRenderer) c.Field("render", &M::render);
}

// Gives each distance class its script path and names. The names are plain strings handed over by
// position, so the compiler does not notice two that are swapped: a script's enable call would
// then run the disable code.
void RegisterDistanceFamilies(lua::Registry& reg) {
    using namespace Game::Vek;
    // Here "CheckCull" runs Check, "EnableCull" runs EnableMember and "DisableCull" runs
    // DisableMember.
    Member<DynamicCullChild>(reg, "Game.Vek.DynamicCullChild", "cullDistance", false, "CheckCull",
                             "EnableCull", "DisableCull");
    // The Object classes pass true and expose their renderer as `render`; the Child classes pass
    // false.
    Member<DynamicCullObject>(reg, "Game.Vek.DynamicCullObject", "cullDistance", true, "CheckCull",
                              "EnableCull", "DisableCull");
    // The far family uses the same template, with "farDistance" as the name of the distance field
    // and the Visuable method names.
    Member<DynamicFarVisuableChild>(reg, "Game.Vek.DynamicFarVisuableChild", "farDistance", false,
                                    "CheckVisuable", "EnableVisuable", "DisableVisuable");
    Member<DynamicFarVisuableObject>(reg, "Game.Vek.DynamicFarVisuableObject", "farDistance", true,
                                     "CheckVisuable", "EnableVisuable", "DisableVisuable");
    // The ChildParent classes pass true and so expose maxDepth to scripts; the plain Parent
    // classes pass false. The four method names go in the order enable, enable immediate, disable,
    // disable immediate.
    Parent<DynamicCullChildParent>(reg, "Game.Vek.DynamicCullChildParent", "cullDistance", true,
                                   "EnableChildCull", "EnableChildCullImmediate", "DisableChildCull",
                                   "DisableChildCullImmediate");
    Parent<DynamicCullParent>(reg, "Game.Vek.DynamicCullParent", "cullDistance", false, "EnableChildCull",
                              "EnableChildCullImmediate", "DisableChildCull", "DisableChildCullImmediate");
    Parent<DynamicFarVisuableChildParent>(reg, "Game.Vek.DynamicFarVisuableChildParent", "farDistance", true,
                                          "EnableChildVisuable", "EnableChildVisuableImmediate",
                                          "DisableChildVisuable", "DisableChildVisuableImmediate");
    // For example, "DisableChildVisuableImmediate" is the last name, so it runs
    // DisableChildren(true).
    Parent<DynamicFarVisuableParent>(reg, "Game.Vek.DynamicFarVisuableParent", "farDistance", false,
                                     "EnableChildVisuable", "EnableChildVisuableImmediate",
                                     "DisableChildVisuable", "DisableChildVisuableImmediate");
}

}  // namespace

// The type registration needs no Lua registry and is a function of its own, so it can also be
// called without setting up any script bindings.
void RegisterLodRender(lua::Registry& reg) {
    RegisterLodRenderTypes();
    RegisterSceneVolumeLOD(reg);
    RegisterModelLod(reg);
    RegisterDistanceFamilies(reg);
}

// Registers the component types with the engine. The list differs from the script classes above:
// SceneVolumeChild, LodVolume, LodMaterial and the two instanced volumes are registered here
// without a script class in these functions, while ModelLodMesh has a script class and no entry
// here. A new component therefore needs a line here, and a binding as well if scripts are to use
// it.
void RegisterLodRenderTypes() {
    using vessa::TypeRegistry;
    using namespace Game::Vek;
    TypeRegistry::Register<SceneVolumeLOD>();
    TypeRegistry::Register<SceneVolumeChild>();
    TypeRegistry::Register<LodVolume>();
    TypeRegistry::Register<LodMaterial>();
    // InstancedLodVolume, the base of the instanced volumes, has no entry; its constructors are
    // protected, so it cannot be created on its own.
    TypeRegistry::Register<GrassInstanceVolume>();
    TypeRegistry::Register<SplashInstanceVolume>();
    TypeRegistry::Register<ModelLodManager>();
    TypeRegistry::Register<ModelLodVolume>();
    // These eight names come from Game::Vek through the using directive above; each parent is
    // followed by its member class.
    TypeRegistry::Register<DynamicCullChildParent>();
    TypeRegistry::Register<DynamicCullChild>();
    TypeRegistry::Register<DynamicCullParent>();
    TypeRegistry::Register<DynamicCullObject>();
    TypeRegistry::Register<DynamicFarVisuableChildParent>();
    TypeRegistry::Register<DynamicFarVisuableChild>();
    TypeRegistry::Register<DynamicFarVisuableParent>();
    TypeRegistry::Register<DynamicFarVisuableObject>();
}
