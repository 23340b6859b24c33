#include "render/scene/WaterRegistration.h"

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "render/scene/AdvanceWaterReflection.h"
#include "render/scene/CommandBufferRefraction.h"
#include "render/scene/DynamicRippleRenderer.h"
#include "render/scene/MirrorCaster.h"
#include "render/scene/MirrorPlane.h"
#include "render/scene/Water.h"

namespace {

// A registry list crosses as a copy of its live entries; assigning one replaces the registry.
template <class T>
std::vector<T*> ListOf(const std::vector<vessa::Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* t = r.Get()) out.push_back(t);
    return out;
}

template <class T>
void SetList(std::vector<vessa::Ref<T>>& list, const std::vector<T*>& items) {
    list.clear();
    for (T* t : items) list.emplace_back(t);
}

void RegisterAdvanceWaterReflection(lua::Registry& reg) {
    using W = Game::Plugin::AdvanceWaterReflection;
    reg.Class<W>("Game.Plugin.AdvanceWaterReflection")
        .StaticProperty(
            "allWater", [] { return ListOf(W::allWater()); },
            [](const std::vector<W*>& items) { SetList(W::allWater(), items); })
        .StaticMethod("SetWaterEnable", &W::SetWaterEnable)
        .Field("sharedMaterial", &W::sharedMaterial)
        .Field("reflectionMask", &W::reflectionMask)
        .Field("reflectSkybox", &W::reflectSkybox)
        .Field("clearColor", &W::clearColor)
        .Field("reflectionSampler", &W::reflectionSampler)
        .Field("clipPlaneOffset", &W::clipPlaneOffset)
        .Field("constCamera", &W::constCamera)
        .Field("useCustom", &W::useCustom)
        .Field("allowHDR", &W::allowHDR)
        .Field("allowMSAA", &W::allowMSAA);
}

void RegisterTwoLayerWater(lua::Registry& reg) {
    using W = Game::Plugin::Water;
    reg.Class<W>("Game.Plugin.Water")
        .StaticProperty(
            "allWater", [] { return ListOf(W::allWater()); },
            [](const std::vector<W*>& items) { SetList(W::allWater(), items); })
        .StaticMethod("SetWaterEnable", &W::SetWaterEnable)
        .Field("waterMode", &W::waterMode)
        .Property("intWaterMode", &W::intWaterMode, &W::set_intWaterMode)
        .Field("AlphaTex", &W::AlphaTex)
        .Field("TextureSize", &W::TextureSize)
        .Field("clipPlaneOffset", &W::clipPlaneOffset)
        .Field("modelOffset", &W::modelOffset)
        .Field("modelXOffset", &W::modelXOffset)
        .Field("AmbientReflectLayers", &W::AmbientReflectLayers)
        .Field("ModelReflectLayers", &W::ModelReflectLayers)
        .Field("useMipMap", &W::useMipMap)
        .Field("constCamera", &W::constCamera)
        .Field("useCustom", &W::useCustom)
        .Field("allowHDR", &W::allowHDR)
        .Field("allowMSAA", &W::allowMSAA)
        .Field("AmbientReflectionTexName", &W::AmbientReflectionTexName)
        .Field("ModelReflectionTexName", &W::ModelReflectionTexName)
        .Field("ModelMirrorXName", &W::ModelMirrorXName)
        .Field("MirrorAlphaTexName", &W::MirrorAlphaTexName)
        .Field("renderExtendMat", &W::renderExtendMat)
        .Method("CleanUpCamera", &W::CleanUpCamera);
    reg.Enum<W::WaterMode>("Game.Plugin.Water.WaterMode")
        .Value("Simple", W::WaterMode::Simple)
        .Value("Reflective", W::WaterMode::Reflective);
}

void RegisterMirrorCaster(lua::Registry& reg) {
    using M = Game::Vek::MirrorCaster;
    reg.Class<M>("Game.Vek.MirrorCaster")
        .StaticField("bUseAntiAliasing", &M::bUseAntiAliasing)
        .StaticField("rtWidth", &M::rtWidth)
        .StaticField("rtHeight", &M::rtHeight)
        .StaticField("rtFormat", &M::rtFormat)
        .Field("offset", &M::offset)
        .Field("scale", &M::scale)
        .Field("estimateViewFrustum", &M::estimateViewFrustum)
        .Field("setNearClipPlane", &M::setNearClipPlane)
        .Field("nearClipDistanceOffset", &M::nearClipDistanceOffset)
        .Method("SetLookCamera", &M::SetLookCamera)
        .Method("SetMirrorCamera", &M::SetMirrorCamera)
        .Property("MirrorMaterial", &M::MirrorMaterial)
        .Method("SetAlpha", &M::SetAlpha)
        .Method("SetAlphaTex", &M::SetAlphaTex)
        .Method("SetMirrorScale", &M::SetMirrorScale)
        .Method("SetMirrorPlane", &M::SetMirrorPlane)
        .Method("SetMirrorPanel", &M::SetMirrorPanel)
        .Method("ResetTexture", &M::ResetTexture)
        .Method("Clear", &M::Clear);
}

}  // namespace

void RegisterWaterRender(lua::Registry& reg) {
    RegisterWaterRenderTypes();
    RegisterAdvanceWaterReflection(reg);
    RegisterTwoLayerWater(reg);
    RegisterMirrorCaster(reg);
}

void RegisterWaterRenderTypes() {
    using vessa::TypeRegistry;
    TypeRegistry::Register<Game::Plugin::AdvanceWaterReflection>();
    TypeRegistry::Register<CommandBufferRefraction>();
    TypeRegistry::Register<DynamicRippleRenderer>();
    TypeRegistry::Register<MirrorPlane>();
    TypeRegistry::Register<Game::Vek::MirrorCaster>();
    TypeRegistry::Register<Game::Plugin::Water>();
}
