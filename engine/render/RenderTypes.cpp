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

namespace vessa {

void RegisterRenderTypes() {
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
