#include "engine/render/RenderTypes.h"

#include "engine/assets/Mesh.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

namespace {
// A template field holding one object reference, handed to a setter taking the pointer.
template <class T, class U>
void RefField(std::string name, void (T::*setter)(U*)) {
    FieldRegistry::Register(T::StaticType(), std::move(name),
                            [setter](Object& o, const FieldValue& v, const FieldContext& c) {
                                Ref<U> ref;
                                if (!FieldCodec<Ref<U>>::Read(v, ref, c)) return false;
                                (static_cast<T&>(o).*setter)(ref.Get());
                                return true;
                            });
}

void RegisterRenderFields() {
    // One material, or every slot (a list of asset references; a null entry is an empty slot).
    RefField<Renderer, Material>("m_Material", &Renderer::set_sharedMaterial);
    FieldRegistry::Register(Renderer::StaticType(), "m_Materials",
                            [](Object& o, const FieldValue& v, const FieldContext& c) {
                                std::vector<Ref<Material>> refs;
                                if (!FieldCodec<std::vector<Ref<Material>>>::Read(v, refs, c)) return false;
                                std::vector<Material*> slots;
                                for (const auto& r : refs) slots.push_back(r.Get());
                                static_cast<Renderer&>(o).set_sharedMaterials(slots);
                                return true;
                            });
    FieldRegistry::RegisterSetter<Renderer>("m_CastShadows", &Renderer::set_shadowCastingMode);
    FieldRegistry::RegisterSetter<Renderer>("m_ReceiveShadows", &Renderer::set_receiveShadows);
    FieldRegistry::RegisterSetter<Renderer>("m_LightProbeUsage", &Renderer::set_lightProbeUsage);
    FieldRegistry::RegisterSetter<Renderer>("m_ReflectionProbeUsage", &Renderer::set_reflectionProbeUsage);
    FieldRegistry::RegisterSetter<Renderer>("m_SortingLayerID", &Renderer::set_sortingLayerID);
    FieldRegistry::RegisterSetter<Renderer>("m_SortingOrder", &Renderer::set_sortingOrder);
    RefField<MeshFilter, Mesh>("m_Mesh", &MeshFilter::set_sharedMesh);
    RefField<SkinnedMeshRenderer, Mesh>("m_Mesh", &SkinnedMeshRenderer::set_sharedMesh);
    RefField<SpriteRenderer, Sprite>("m_Sprite", &SpriteRenderer::set_sprite);
    FieldRegistry::RegisterSetter<SpriteRenderer>("m_Color", &SpriteRenderer::set_color);
    RefField<ParticleSystemRenderer, Material>("m_TrailMaterial", &ParticleSystemRenderer::set_trailMaterial);
    FieldRegistry::RegisterSetter<ParticleSystemRenderer>("m_RenderMode",
                                                          &ParticleSystemRenderer::set_renderMode);
    FieldRegistry::Register<ParticleSystem>("lengthInSec", &ParticleSystem::duration);
    FieldRegistry::Register<ParticleSystem>("looping", &ParticleSystem::loop);
    FieldRegistry::Register<ParticleSystem>("playOnAwake", &ParticleSystem::playOnAwake);
    FieldRegistry::Register<ParticleSystem>("maxNumParticles", &ParticleSystem::maxParticles);
    FieldRegistry::Register<ParticleSystem>("simulationSpeed", &ParticleSystem::simulationSpeed);
    FieldRegistry::Register<ParticleSystem>("startColor", &ParticleSystem::startColor);
    FieldRegistry::Register<ParticleSystem>("startLifetime", &ParticleSystem::startLifetime);
    FieldRegistry::Register<ParticleSystem>("startSpeed", &ParticleSystem::startSpeed);
    FieldRegistry::Register<ParticleSystem>("startSize", &ParticleSystem::startSize);
    FieldRegistry::RegisterSetter<TrailRenderer>("m_Time", &TrailRenderer::set_time);
    FieldRegistry::RegisterSetter<TrailRenderer>("m_StartWidth", &TrailRenderer::set_startWidth);
    FieldRegistry::RegisterSetter<TrailRenderer>("m_EndWidth", &TrailRenderer::set_endWidth);
    FieldRegistry::RegisterSetter<TrailRenderer>("m_Emitting", &TrailRenderer::set_emitting);
    FieldRegistry::RegisterSetter<LineRenderer>("m_UseWorldSpace", &LineRenderer::set_useWorldSpace);
    FieldRegistry::RegisterSetter<LineRenderer>("m_StartWidth", &LineRenderer::set_startWidth);
    FieldRegistry::RegisterSetter<LineRenderer>("m_EndWidth", &LineRenderer::set_endWidth);
    FieldRegistry::RegisterSetter<Projector>("m_NearClipPlane", &Projector::set_nearClipPlane);
    FieldRegistry::RegisterSetter<Projector>("m_FarClipPlane", &Projector::set_farClipPlane);
    FieldRegistry::RegisterSetter<Projector>("m_FieldOfView", &Projector::set_fieldOfView);
    FieldRegistry::RegisterSetter<Projector>("m_AspectRatio", &Projector::set_aspectRatio);
    FieldRegistry::RegisterSetter<Projector>("m_Orthographic", &Projector::set_orthographic);
    FieldRegistry::RegisterSetter<Projector>("m_OrthographicSize", &Projector::set_orthographicSize);
    FieldRegistry::RegisterSetter<Projector>("m_IgnoreLayers", &Projector::set_ignoreLayers);
    RefField<Projector, Material>("m_Material", &Projector::set_material);
    FieldRegistry::RegisterSetter<Light>("m_Type", &Light::set_type);
    FieldRegistry::RegisterSetter<Light>("m_Color", &Light::set_color);
    FieldRegistry::RegisterSetter<Light>("m_Intensity", &Light::set_intensity);
    FieldRegistry::RegisterSetter<Light>("m_Range", &Light::set_range);
    FieldRegistry::RegisterSetter<Light>("m_SpotAngle", &Light::set_spotAngle);
    FieldRegistry::RegisterSetter<Light>("m_CullingMask", &Light::set_cullingMask);
    RefField<Skybox, Material>("m_CustomSkybox", &Skybox::set_material);
}
}  // namespace

void RegisterRenderTypes() {
    RegisterRenderFields();
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<RenderTexture>();
    TypeRegistry::Register<Mesh>();
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<SkinnedMeshRenderer>();
    TypeRegistry::Register<SpriteRenderer>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<ParticleSystemRenderer>();
    TypeRegistry::Register<TrailRenderer>();
    TypeRegistry::Register<LineRenderer>();
    TypeRegistry::Register<Projector>();
    TypeRegistry::Register<Light>();
    TypeRegistry::Register<Skybox>();
}

}  // namespace vessa
