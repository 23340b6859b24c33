// The script surface of the character rendering family: the projector shadows (MobileFastShadow,
// MobileFastShadowUI, ShadowShaderReplacement), roof fading (HouseTransparent), the dash afterimages
// (MoveGhostEffect) and the spring-bone switch (DynamicBoneSetting, with the spring-bone stand-in it
// lists). The focused shadow map, the roof markers, the ray hiding, the model afterimages and the wind
// are scene-set: only their types are registered, for templates and AddComponent.
//
// The shadow and afterimage variants share a template base that carries no type information of its
// own, so their members are bound through lambdas on the concrete class.
#include "render/scene/ShadowRegistration.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "render/scene/CustomRayCast.h"
#include "render/scene/CustomRayCastHide.h"
#include "render/scene/DynamicBoneSetting.h"
#include "render/scene/DynamicRandomWind.h"
#include "render/scene/HouseTop.h"
#include "render/scene/HouseTransparent.h"
#include "render/scene/MobileFastShadow.h"
#include "render/scene/MobileFastShadowUI.h"
#include "render/scene/ModelGhostEffect.h"
#include "render/scene/MoveGhostEffect.h"
#include "render/scene/ShadowShaderReplacement.h"
#include "render/scene/SpringBone.h"
#include "render/scene/SpringBoneCollider.h"
#include "render/scene/UniqueShadow.h"

namespace {

using namespace Game::Vek;

// A readable and writable field of a class whose members live in a template base.
#define VESSA_SCENE_FIELD(b, T, field)              \
    b.Property(                                     \
        #field, [](const T& s) { return s.field; }, \
        [](T& s, const std::remove_cvref_t<decltype(std::declval<T&>().field)>& v) { s.field = v; })

// Binds one shadow variant under the given script path. Both variants go through here, so a member
// added to this list appears on both, and each must have it.
template <class T>
void RegisterFastShadow(lua::Registry& reg, const std::string& path) {
    auto b = reg.Class<T>(path);
    // The address of a static member is an ordinary pointer that names no class, so statics need
    // no lambda even when a base declares them.
    b.StaticField("rtWidth", &T::rtWidth)
        .StaticField("rtHeight", &T::rtHeight)
        .StaticField("rtFormat", &T::rtFormat)
        .StaticField("useDefault", &T::useDefault)
        .StaticField("defaultLayerCaster", &T::defaultLayerCaster)
        .StaticField("defaultLayerIgnoreReceiver", &T::defaultLayerIgnoreReceiver)
        .StaticField("defaultRuntimeRTAntiAliasing", &T::defaultRuntimeRTAntiAliasing)
        .StaticField("bUseAntiAliasing", &T::bUseAntiAliasing);
    // The field is a Ref, so the getter hands scripts the plain pointer, which may be null, and
    // the setter stores one. Writing the property changes the field and nothing else;
    // SetFollowTarget below goes through the component's own method.
    b.Property(
        "FollowTarget", [](const T& s) { return s.FollowTarget.Get(); },
        [](T& s, vessa::GameObject* go) { s.FollowTarget = go; });
    // A pointer such as &T::LayerCaster has the type of the class that declares the member, here
    // the template base, so the macro reads and writes through a T instead. It strips reference
    // and const from the field's type: an int field gets a setter taking const int&.
    VESSA_SCENE_FIELD(b, T, LayerCaster);
    VESSA_SCENE_FIELD(b, T, LayerIgnoreReceiver);
    // A Ref again, so it is written out by hand; the macro would pass the Ref itself to the
    // binding. The same goes for FalloffTex below.
    b.Property(
        "ProjectorShadowShader", [](const T& s) { return s.ProjectorShadowShader.Get(); },
        [](T& s, vessa::Shader* v) { s.ProjectorShadowShader = v; });
    VESSA_SCENE_FIELD(b, T, Size);
    VESSA_SCENE_FIELD(b, T, RTAntiAliasing);
    VESSA_SCENE_FIELD(b, T, runtimeRTAntiAliasing);
    VESSA_SCENE_FIELD(b, T, Color);
    b.Property(
        "FalloffTex", [](const T& s) { return s.FalloffTex.Get(); },
        [](T& s, vessa::Texture* v) { s.FalloffTex = v; });
    VESSA_SCENE_FIELD(b, T, Intensity);
    VESSA_SCENE_FIELD(b, T, Direction);
    VESSA_SCENE_FIELD(b, T, cameraDis);
    VESSA_SCENE_FIELD(b, T, ProjectionSize);
    // These four have a getter and no setter: scripts can use the camera, projector, material and
    // texture but not replace them. The methods after them are wrapped in lambdas for the same
    // reason as the fields, since a pointer to an inherited method also names the base.
    b.Property("shadowCam", [](const T& s) { return s.shadowCam(); })
        .Property("projector", [](const T& s) { return s.projector(); })
        .Property("shadowMat", [](const T& s) { return s.shadowMat(); })
        .Property("shadowRT", [](const T& s) { return s.shadowRT(); })
        .Method("SetLayerCaster", [](T& s, int layer) { s.SetLayerCaster(layer); })
        .Method("SetLayerIgnore", [](T& s, int layer) { s.SetLayerIgnore(layer); })
        .Method("SetShadowShaderByName", [](T& s, const std::string& name) { s.SetShadowShaderByName(name); })
        .Method("SetShadowShader", [](T& s, vessa::Shader* shader) { s.SetShadowShader(shader); })
        .Method("SetColor", [](T& s, float r, float g, float bl, float a) { s.SetColor(r, g, bl, a); })
        .Method("SetIntensity", [](T& s, float v) { s.SetIntensity(v); })
        .Method("SetFalloffTex", [](T& s, vessa::Texture* tex) { s.SetFalloffTex(tex); })
        .Method("SetSize", [](T& s, int x, int y) { s.SetSize(x, y); })
        .Method("SetFollowTarget", [](T& s, vessa::GameObject* go) { s.SetFollowTarget(go); })
        .Method("SetFollowTargetByID", [](T& s, int id) { s.SetFollowTargetByID(id); })
        .Method("EnableShadow", [](T& s, bool on) { s.EnableShadow(on); });
    using AA = FastShadowAntiAliasing;
    // The variants share one C++ enum, which is therefore registered twice under different paths,
    // for example "Game.Vek.MobileFastShadow.AntiAliasing" and
    // "Game.Vek.MobileFastShadowUI.AntiAliasing".
    reg.Enum<AA>(path + ".AntiAliasing")
        .Value("None", AA::None)
        .Value("Samples2", AA::Samples2)
        .Value("Samples4", AA::Samples4)
        .Value("Samples8", AA::Samples8);
}

void RegisterShadows(lua::Registry& reg) {
    RegisterFastShadow<MobileFastShadow>(reg, "Game.Vek.MobileFastShadow");
    RegisterFastShadow<MobileFastShadowUI>(reg, "Game.Vek.MobileFastShadowUI");
    using R = ShadowShaderReplacement;
    // Setting the property just stores the shader, which then reaches the camera at the next
    // enable. SetReplacementShader stores it and also hands it to the camera straight away.
    reg.Class<R>("Game.Vek.ShadowShaderReplacement")
        .Property(
            "replacementShader", [](const R& r) { return r.replacementShader.Get(); },
            [](R& r, vessa::Shader* s) { r.replacementShader = s; })
        .Method("SetReplacementShader", &R::SetReplacementShader);
}

void RegisterOccluders(lua::Registry& reg) {
    using H = HouseTransparent;
    // Registered under its bare name, without the "Game.Vek." prefix the shadows carry; scripts
    // have to use that exact path. The camera is a Ref and gets a property, while the plain values
    // are bound as fields.
    reg.Class<H>("HouseTransparent")
        .StaticField("HIT_MAX_COUNT", &H::HIT_MAX_COUNT)
        .StaticMethod("GetLayerMask", [](const std::vector<int>& masks) { return H::GetLayerMask(masks); })
        .Method("ResetHits", &H::ResetHits)
        .Field("isGradient", &H::isGradient)
        .Field("isHidden", &H::isHidden)
        .Field("height", &H::height)
        .Field("layer", &H::layer)
        .Property(
            "camera", [](const H& h) { return h.camera.Get(); }, [](H& h, vessa::Camera* c) { h.camera = c; })
        .Field("rayHits", &H::rayHits)
        .Field("hitMaxCount", &H::hitMaxCount);
}

void RegisterAfterimages(lua::Registry& reg) {
    using M = MoveGhostEffect;
    // The afterimage fields sit in a template base like those of the shadows, so they use the same
    // macro.
    auto b = reg.Class<M>("Game.Vek.MoveGhostEffect");
    b.StaticField("ghostShaderName", &M::ghostShaderName);
    VESSA_SCENE_FIELD(b, M, bakeDistance);
    VESSA_SCENE_FIELD(b, M, recordTime);
    VESSA_SCENE_FIELD(b, M, keepTime);
    VESSA_SCENE_FIELD(b, M, multiple);
    VESSA_SCENE_FIELD(b, M, color);
    VESSA_SCENE_FIELD(b, M, bLinerOut);
    VESSA_SCENE_FIELD(b, M, bRecordMove);
    VESSA_SCENE_FIELD(b, M, bAutoDisable);
    VESSA_SCENE_FIELD(b, M, autoDisableTime);
    VESSA_SCENE_FIELD(b, M, drawNearDistance);
    VESSA_SCENE_FIELD(b, M, drawFarDistance);
    b.Property(
        "shader", [](const M& m) { return m.shader.Get(); }, [](M& m, vessa::Shader* s) { m.shader = s; });
    // Scripts receive a new list of plain pointers with one entry per slot, so indexes match the
    // component's own. Changing that list does not change the component; the script has to assign
    // the whole list back, which replaces the old slots.
    b.Property(
        "skins",
        [](const M& m) {
            std::vector<vessa::SkinnedMeshRenderer*> out;
            for (auto& r : m.skins) out.push_back(r.Get());
            return out;
        },
        [](M& m, const std::vector<vessa::SkinnedMeshRenderer*>& list) {
            m.skins.assign(list.begin(), list.end());
        });
    // As with the shadows, these inherited methods are called through the concrete class.
    b.Method("SetEnable", [](M& m, bool on) { m.SetEnable(on); })
        .Method("ResetTick", [](M& m) { m.ResetTick(); })
        .Method("UpdateSkins", [](M& m) { m.UpdateSkins(); })
        .Method("ClearModelMesh", [](M& m) { m.ClearModelMesh(); });
}

void RegisterSpringBones(lua::Registry& reg) {
    using B = SpringBone;
    // This class is bound with direct member pointers, so no lambdas are needed.
    reg.Class<B>("SpringBone")
        .Field("m_Gravity", &B::m_Gravity)
        .Field("m_CollidersPath", &B::m_CollidersPath)
        .Field("forceUpdate", &B::forceUpdate)
        .Method("UpdateBoneColliders", &B::UpdateBoneColliders);
    using D = DynamicBoneSetting;
    // canUpdate is static, so a script that changes it does so for all instances at once. The
    // bones property works on copies of the list, as skins does above.
    reg.Class<D>("DynamicBoneSetting")
        .StaticField("canUpdate", &D::canUpdate)
        .Property(
            "bones",
            [](const D& d) {
                std::vector<SpringBone*> out;
                for (auto& b : d.bones) out.push_back(b.Get());
                return out;
            },
            [](D& d, const std::vector<SpringBone*>& list) { d.bones.assign(list.begin(), list.end()); })
        .Method("ShowBone", &D::ShowBone)
        .Method("UpdateBoneColliders", &D::UpdateBoneColliders);
}

#undef VESSA_SCENE_FIELD

// The fields templates and scene data set, by their declared names. Lists (renderer and object lists,
// the foci, skins, bones and collider slots) and asset references are set by C++ scene code: the
// template format carries neither yet.
template <class T>
void FastShadowFields() {
    using vessa::FieldRegistry;
    // T is named explicitly because the member pointer alone would lead to the template base
    // rather than the concrete component. This is a smaller set than the script surface: the layer
    // settings, runtimeRTAntiAliasing, the shader and the falloff texture are left out.
    FieldRegistry::Register<T>("FollowTarget", &T::FollowTarget);
    FieldRegistry::Register<T>("Size", &T::Size);
    FieldRegistry::Register<T>("RTAntiAliasing", &T::RTAntiAliasing);
    FieldRegistry::Register<T>("Color", &T::Color);
    FieldRegistry::Register<T>("Intensity", &T::Intensity);
    FieldRegistry::Register<T>("Direction", &T::Direction);
    FieldRegistry::Register<T>("cameraDis", &T::cameraDis);
    FieldRegistry::Register<T>("ProjectionSize", &T::ProjectionSize);
}

template <class T>
void GhostFields() {
    using vessa::FieldRegistry;
    // The fields both afterimage components have. What just one of them has is registered by the
    // caller: the draw distances for MoveGhostEffect and the target for ModelGhostEffect.
    FieldRegistry::Register<T>("bakeDistance", &T::bakeDistance);
    FieldRegistry::Register<T>("recordTime", &T::recordTime);
    FieldRegistry::Register<T>("keepTime", &T::keepTime);
    FieldRegistry::Register<T>("multiple", &T::multiple);
    FieldRegistry::Register<T>("color", &T::color);
    FieldRegistry::Register<T>("bLinerOut", &T::bLinerOut);
    FieldRegistry::Register<T>("bRecordMove", &T::bRecordMove);
    FieldRegistry::Register<T>("bAutoDisable", &T::bAutoDisable);
    FieldRegistry::Register<T>("autoDisableTime", &T::autoDisableTime);
}

// The strings are the keys that template data uses, so renaming one cuts existing data off from
// its field even if the C++ member keeps its name.
void RegisterTemplateFields() {
    using vessa::FieldRegistry;
    FastShadowFields<MobileFastShadow>();
    FastShadowFields<MobileFastShadowUI>();
    FieldRegistry::Register<UniqueShadow>("shadowMapSize", &UniqueShadow::shadowMapSize);
    FieldRegistry::Register<UniqueShadow>("inclusionMask", &UniqueShadow::inclusionMask);
    FieldRegistry::Register<UniqueShadow>("useSceneCapture", &UniqueShadow::useSceneCapture);
    FieldRegistry::Register<UniqueShadow>("startFocus", &UniqueShadow::startFocus);
    FieldRegistry::Register<UniqueShadow>("m_lightSource", &UniqueShadow::m_lightSource);
    FieldRegistry::Register<UniqueShadow>("cam", &UniqueShadow::cam);
    FieldRegistry::Register<HouseTop>("showType", &HouseTop::showType);
    FieldRegistry::Register<HouseTransparent>("isGradient", &HouseTransparent::isGradient);
    FieldRegistry::Register<HouseTransparent>("isHidden", &HouseTransparent::isHidden);
    FieldRegistry::Register<HouseTransparent>("height", &HouseTransparent::height);
    FieldRegistry::Register<HouseTransparent>("hitMaxCount", &HouseTransparent::hitMaxCount);
    FieldRegistry::Register<CustomRayCast>("checkTick", &CustomRayCast::checkTick);
    FieldRegistry::Register<CustomRayCast>("autoActiveTime", &CustomRayCast::autoActiveTime);
    FieldRegistry::Register<CustomRayCast>("layMask", &CustomRayCast::layMask);
    FieldRegistry::Register<CustomRayCast>("distance", &CustomRayCast::distance);
    FieldRegistry::Register<CustomRayCast>("role", &CustomRayCast::role);
    // Goes through the setter function, so a template value runs set_maxHitCount instead of being
    // written straight into a member.
    FieldRegistry::RegisterSetter<CustomRayCast>("maxHitCount", &CustomRayCast::set_maxHitCount);
    GhostFields<MoveGhostEffect>();
    FieldRegistry::Register<MoveGhostEffect>("drawNearDistance", &MoveGhostEffect::drawNearDistance);
    FieldRegistry::Register<MoveGhostEffect>("drawFarDistance", &MoveGhostEffect::drawFarDistance);
    GhostFields<ModelGhostEffect>();
    FieldRegistry::Register<ModelGhostEffect>("target", &ModelGhostEffect::target);
    FieldRegistry::Register<SpringBone>("m_Gravity", &SpringBone::m_Gravity);
    FieldRegistry::Register<SpringBone>("forceUpdate", &SpringBone::forceUpdate);
    FieldRegistry::Register<SpringBoneCollider>("m_Center", &SpringBoneCollider::m_Center);
    FieldRegistry::Register<SpringBoneCollider>("m_Radius", &SpringBoneCollider::m_Radius);
    FieldRegistry::Register<DynamicRandomWind>("isWindActive", &DynamicRandomWind::isWindActive);
    FieldRegistry::Register<DynamicRandomWind>("MoveSpeed", &DynamicRandomWind::MoveSpeed);
}

}  // namespace

// Sets up the script bindings alone. Creating these components by name depends on
// RegisterShadowRenderTypes, which is a separate call.
void RegisterShadowRender(lua::Registry& reg) {
    RegisterShadows(reg);
    RegisterOccluders(reg);
    RegisterAfterimages(reg);
    RegisterSpringBones(reg);
}

void RegisterShadowRenderTypes() {
    using vessa::TypeRegistry;
    // A component missing from this list has no entry by name here, even if its script class is
    // bound above. HouseTop, for one, appears here and among the template fields but has no script
    // class.
    TypeRegistry::Register<MobileFastShadow>();
    TypeRegistry::Register<MobileFastShadowUI>();
    TypeRegistry::Register<ShadowShaderReplacement>();
    TypeRegistry::Register<UniqueShadow>();
    TypeRegistry::Register<HouseTop>();
    TypeRegistry::Register<HouseTransparent>();
    TypeRegistry::Register<CustomRayCast>();
    TypeRegistry::Register<CustomRayCastHide>();
    TypeRegistry::Register<MoveGhostEffect>();
    TypeRegistry::Register<ModelGhostEffect>();
    TypeRegistry::Register<SpringBone>();
    TypeRegistry::Register<SpringBoneCollider>();
    TypeRegistry::Register<DynamicBoneSetting>();
    TypeRegistry::Register<DynamicRandomWind>();
    // Eleven of the fourteen types have template fields. ShadowShaderReplacement,
    // CustomRayCastHide and DynamicBoneSetting have none, so a template can add them but not set
    // values on them through this registration.
    RegisterTemplateFields();
}
