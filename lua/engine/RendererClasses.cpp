// The renderers and what they draw, for scripts (module VessaEngine): Bounds (by value), Mesh,
// MaterialPropertyBlock (by value: renderers copy it in and out), Renderer and its kinds, MeshFilter,
// ParticleSystem, Projector, Light, Skybox, Graphics' queued draws, the render and quality settings
// and LayerMask. Part of the "engine" registration (RegisterRenderClasses).
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "lua/Registry.h"
#include "lua/engine/EngineClasses.h"

namespace lua {

using namespace vessa;

namespace {

// Binds the two types that scripts hold as plain values. Both get a default Constructor<>, whereas
// Mesh is made through a factory that returns an engine object. The later helpers depend on these
// types: the bounds properties of Mesh and Renderer hand out Bounds, and Renderer's property block
// methods take a MaterialPropertyBlock.
void RegisterValues(Registry& reg) {
    // A script can build an empty Bounds or one from a centre and a full size. Only center and
    // extents are bound as fields; size, min and max have a getter and no setter, so a box is
    // changed through the two fields or by Encapsulate. Encapsulate takes its receiver by
    // non-const reference and alters that box in place, while Contains and Intersects take const
    // references and only test.
    reg.Class<Bounds>("VessaEngine.Bounds")
        .Constructor<>()
        .Factory([](const Vector3& c, const Vector3& size) { return Bounds(c, size); })
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("size", [](const Bounds& b) { return b.size(); })
        .Property("min", [](const Bounds& b) { return b.min(); })
        .Property("max", [](const Bounds& b) { return b.max(); })
        .Method("Encapsulate", [](Bounds& b, const Vector3& p) { b.Encapsulate(p); })
        .Method("Contains", [](const Bounds& b, const Vector3& p) { return b.Contains(p); })
        .Method("Intersects", [](const Bounds& a, const Bounds& b) { return a.Intersects(b); });
    // Several setters are bound twice under one name, once for a property name and once for an
    // integer id, so the registry has to tell them apart by the first argument. The typed lambda
    // parameters also pick the matching C++ overload. SetInt, SetMatrix and the getters are bound
    // for names only, so a script that works with ids can write a float, color, vector or texture
    // but needs the name to read it back.
    reg.Class<MaterialPropertyBlock>("VessaEngine.MaterialPropertyBlock")
        .Constructor<>()
        .Method("SetFloat", [](MaterialPropertyBlock& b, std::string_view n, float v) { b.SetFloat(n, v); })
        .Method("SetFloat", [](MaterialPropertyBlock& b, int id, float v) { b.SetFloat(id, v); })
        .Method("SetInt", [](MaterialPropertyBlock& b, std::string_view n, int v) { b.SetInt(n, v); })
        .Method("SetColor",
                [](MaterialPropertyBlock& b, std::string_view n, const Color& c) { b.SetColor(n, c); })
        .Method("SetColor", [](MaterialPropertyBlock& b, int id, const Color& c) { b.SetColor(id, c); })
        .Method("SetVector",
                [](MaterialPropertyBlock& b, std::string_view n, const Vector4& v) { b.SetVector(n, v); })
        .Method("SetVector", [](MaterialPropertyBlock& b, int id, const Vector4& v) { b.SetVector(id, v); })
        .Method("SetMatrix",
                [](MaterialPropertyBlock& b, std::string_view n, const Matrix4x4& m) { b.SetMatrix(n, m); })
        .Method("SetTexture",
                [](MaterialPropertyBlock& b, std::string_view n, Texture* t) { b.SetTexture(n, t); })
        .Method("SetTexture", [](MaterialPropertyBlock& b, int id, Texture* t) { b.SetTexture(id, t); })
        .Method("GetFloat", [](const MaterialPropertyBlock& b, std::string_view n) { return b.GetFloat(n); })
        .Method("GetColor", [](const MaterialPropertyBlock& b, std::string_view n) { return b.GetColor(n); })
        .Method("GetVector",
                [](const MaterialPropertyBlock& b, std::string_view n) { return b.GetVector(n); })
        .Method("GetTexture",
                [](const MaterialPropertyBlock& b, std::string_view n) { return b.GetTexture(n); })
        .Property("isEmpty", &MaterialPropertyBlock::isEmpty)
        .Method("Clear", &MaterialPropertyBlock::Clear);
}

// Binds mesh data as whole arrays plus the calls that work on it. The Mesh type bound here is also
// what the mesh properties of MeshFilter and SkinnedMeshRenderer exchange with scripts.
void RegisterMesh(Registry& reg) {
    // Creation goes through Object::New, so a script's new mesh is made as an engine object and
    // not as a bare value. The bounds getter builds a fresh Bounds, so writing mesh.bounds.center
    // changes only that copy; a script must read the box, edit it and assign it back to reach
    // set_bounds. CreateSphere and CreateQuad are called without arguments, so scripts have no
    // parameters to pass. vertexCount has no setter.
    reg.Class<Mesh>("VessaEngine.Mesh")
        .Factory([] { return Object::New<Mesh>(); })
        .Property("vertices", &Mesh::vertices, &Mesh::set_vertices)
        .Property("vertexCount", &Mesh::vertexCount)
        .Property("colors", &Mesh::colors, &Mesh::set_colors)
        .Property("uv", &Mesh::uv, &Mesh::set_uv)
        .Property("normals", &Mesh::normals, &Mesh::set_normals)
        .Property("triangles", &Mesh::triangles, &Mesh::set_triangles)
        .Property("subMeshCount", &Mesh::subMeshCount, &Mesh::set_subMeshCount)
        .Property(
            "bounds", [](const Mesh& m) { return Bounds(m.bounds()); }, &Mesh::set_bounds)
        .Method("GetTriangles", &Mesh::GetTriangles)
        .Method("SetTriangles", &Mesh::SetTriangles)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds)
        .Method("Clear", &Mesh::Clear)
        .StaticMethod("CreateSphere", [] { return Mesh::CreateSphere(); })
        .StaticMethod("CreateQuad", [] { return Mesh::CreateQuad(); });
}

// Binds the common Renderer members once, then the kinds, each of which lists only what it adds.
// ShadowCastingMode comes first because a Renderer property uses it.
void RegisterRenderers(Registry& reg) {
    // Maps script names to the C++ enumerators. The list is written by hand, so a new enumerator
    // gets no script name until a line is added here.
    reg.Enum<ShadowCastingMode>("VessaEngine.Rendering.ShadowCastingMode")
        .Value("Off", ShadowCastingMode::Off)
        .Value("On", ShadowCastingMode::On)
        .Value("TwoSided", ShadowCastingMode::TwoSided)
        .Value("ShadowsOnly", ShadowCastingMode::ShadowsOnly);
    // GetPropertyBlock returns nothing and fills the block that the script passes in, which must
    // therefore exist. SetPropertyBlock takes a pointer, so its parameter can also express having
    // no block. Since blocks are copied, editing one after setting it leaves the renderer as it
    // was: the order is get, change, set again. bounds, isVisible and isPartOfStaticBatch are
    // read-only to scripts. The shared and unshared material properties are bound to separate
    // accessors and are not aliases of each other.
    reg.Class<Renderer>("VessaEngine.Renderer")
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::set_sharedMaterial)
        .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::set_sharedMaterials)
        .Property("material", &Renderer::material, &Renderer::set_material)
        .Property("materials", &Renderer::materials, &Renderer::set_materials)
        .Property("bounds", &Renderer::bounds)
        .Property("isVisible", &Renderer::isVisible)
        .Property("isPartOfStaticBatch", &Renderer::isPartOfStaticBatch)
        .Property("shadowCastingMode", &Renderer::shadowCastingMode, &Renderer::set_shadowCastingMode)
        .Property("receiveShadows", &Renderer::receiveShadows, &Renderer::set_receiveShadows)
        .Property("lightProbeUsage", &Renderer::lightProbeUsage, &Renderer::set_lightProbeUsage)
        .Property("reflectionProbeUsage", &Renderer::reflectionProbeUsage,
                  &Renderer::set_reflectionProbeUsage)
        .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::set_sortingLayerID)
        .Property("sortingLayerName", &Renderer::sortingLayerName,
                  [](Renderer& r, std::string_view n) { r.set_sortingLayerName(n); })
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::set_sortingOrder)
        .Method("GetPropertyBlock",
                [](const Renderer& r, MaterialPropertyBlock& out) { r.GetPropertyBlock(out); })
        .Method("SetPropertyBlock", [](Renderer& r, MaterialPropertyBlock* b) { r.SetPropertyBlock(b); })
        .Method("HasPropertyBlock", &Renderer::HasPropertyBlock);
    // sharedMesh and mesh each have their own getter and setter pair, so one must not be replaced
    // by the other as if they were two names for the same call.
    reg.Class<MeshFilter>("VessaEngine.MeshFilter")
        .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::set_sharedMesh)
        .Property("mesh", &MeshFilter::mesh, &MeshFilter::set_mesh);
    // Adds no members of its own; the entry gives the type its script name.
    reg.Class<MeshRenderer>("VessaEngine.MeshRenderer");
    // Carries its own sharedMesh, bound to this class and not to MeshFilter. localBounds can be
    // assigned here, unlike the read-only bounds bound on Renderer.
    reg.Class<SkinnedMeshRenderer>("VessaEngine.SkinnedMeshRenderer")
        .Property("sharedMesh", &SkinnedMeshRenderer::sharedMesh, &SkinnedMeshRenderer::set_sharedMesh)
        .Property("localBounds", &SkinnedMeshRenderer::localBounds, &SkinnedMeshRenderer::set_localBounds)
        .Property("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen,
                  &SkinnedMeshRenderer::set_updateWhenOffscreen)
        .Method("BakeMesh", &SkinnedMeshRenderer::BakeMesh);
    reg.Class<SpriteRenderer>("VessaEngine.SpriteRenderer")
        .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite)
        .Property("color", &SpriteRenderer::color, &SpriteRenderer::set_color)
        .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::set_flipX)
        .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::set_flipY);
    // renderMode crosses to scripts as a plain integer, unlike the modes that are bound as enums,
    // so both accessors cast and the setter has to deal with numbers outside the enum.
    reg.Class<ParticleSystemRenderer>("VessaEngine.ParticleSystemRenderer")
        .Property("trailMaterial", &ParticleSystemRenderer::trailMaterial,
                  &ParticleSystemRenderer::set_trailMaterial)
        .Property(
            "renderMode", [](const ParticleSystemRenderer& r) { return static_cast<int>(r.renderMode()); },
            [](ParticleSystemRenderer& r, int m) {
                // Accepts 0 to 5 and turns anything else into 0 without raising an error: 5 stays
                // 5, while 6 and -1 both become 0. This keeps an arbitrary script number from
                // being cast straight to the enum. If a mode above 5 is ever added, raise the
                // limit too, or scripts asking for it will get mode 0.
                r.set_renderMode(static_cast<ParticleSystemRenderMode>(m < 0 || m > 5 ? 0 : m));
            });
    reg.Class<TrailRenderer>("VessaEngine.TrailRenderer")
        .Property("time", &TrailRenderer::time, &TrailRenderer::set_time)
        .Property("startWidth", &TrailRenderer::startWidth, &TrailRenderer::set_startWidth)
        .Property("endWidth", &TrailRenderer::endWidth, &TrailRenderer::set_endWidth)
        .Property("emitting", &TrailRenderer::emitting, &TrailRenderer::set_emitting)
        .Method("Clear", &TrailRenderer::Clear);
    // SetPositions takes its vector by value and moves it into the renderer's call, so the list
    // built from the script's argument is not copied again at this step. SetPosition and
    // GetPosition are bound directly to the members.
    reg.Class<LineRenderer>("VessaEngine.LineRenderer")
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::set_positionCount)
        .Property("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::set_useWorldSpace)
        .Property("startWidth", &LineRenderer::startWidth, &LineRenderer::set_startWidth)
        .Property("endWidth", &LineRenderer::endWidth, &LineRenderer::set_endWidth)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Method("SetPositions",
                [](LineRenderer& l, std::vector<Vector3> p) { l.SetPositions(std::move(p)); });
    // The settings are bound as fields, so a script's write goes straight to the data member and
    // no setter runs; a setting that needs a range check or a side effect must become a Property.
    // The playback state, particleCount and time are getters only, and scripts influence them
    // through methods such as Play, Stop and Simulate.
    reg.Class<ParticleSystem>("VessaEngine.ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isPaused", &ParticleSystem::isPaused)
        .Property("isStopped", &ParticleSystem::isStopped)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Property("time", &ParticleSystem::time)
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Simulate", &ParticleSystem::Simulate);
}

// Binds projectors, lights, sky and the global settings. Each enum is registered just ahead of the
// class whose property uses it, an order worth keeping when adding another.
void RegisterSceneLighting(Registry& reg) {
    reg.Class<Projector>("VessaEngine.Projector")
        .Property("nearClipPlane", &Projector::nearClipPlane, &Projector::set_nearClipPlane)
        .Property("farClipPlane", &Projector::farClipPlane, &Projector::set_farClipPlane)
        .Property("fieldOfView", &Projector::fieldOfView, &Projector::set_fieldOfView)
        .Property("aspectRatio", &Projector::aspectRatio, &Projector::set_aspectRatio)
        .Property("orthographic", &Projector::orthographic, &Projector::set_orthographic)
        .Property("orthographicSize", &Projector::orthographicSize, &Projector::set_orthographicSize)
        .Property("ignoreLayers", &Projector::ignoreLayers, &Projector::set_ignoreLayers)
        .Property("material", &Projector::material, &Projector::set_material);
    reg.Enum<LightType>("VessaEngine.LightType")
        .Value("Spot", LightType::Spot)
        .Value("Directional", LightType::Directional)
        .Value("Point", LightType::Point)
        .Value("Area", LightType::Area);
    reg.Enum<LightShadows>("VessaEngine.LightShadows")
        .Value("None", LightShadows::None)
        .Value("Hard", LightShadows::Hard)
        .Value("Soft", LightShadows::Soft);
    // type and shadows travel as the LightType and LightShadows enums registered above, so scripts
    // use those names and not raw integers, as they must for a particle renderer's renderMode.
    reg.Class<Light>("VessaEngine.Light")
        .Property("type", &Light::type, &Light::set_type)
        .Property("color", &Light::color, &Light::set_color)
        .Property("intensity", &Light::intensity, &Light::set_intensity)
        .Property("range", &Light::range, &Light::set_range)
        .Property("spotAngle", &Light::spotAngle, &Light::set_spotAngle)
        .Property("shadows", &Light::shadows, &Light::set_shadows)
        .Property("cullingMask", &Light::cullingMask, &Light::set_cullingMask);
    // This material belongs to one Skybox object, while RenderSettings.skybox below is a single
    // static setting.
    reg.Class<Skybox>("VessaEngine.Skybox").Property("material", &Skybox::material, &Skybox::set_material);
    // Used by the static fogMode property of RenderSettings.
    reg.Enum<FogMode>("VessaEngine.FogMode")
        .Value("Linear", FogMode::Linear)
        .Value("Exponential", FogMode::Exponential)
        .Value("ExponentialSquared", FogMode::ExponentialSquared);
    // Used by the static shadowmaskMode property of QualitySettings.
    reg.Enum<ShadowmaskMode>("VessaEngine.ShadowmaskMode")
        .Value("Shadowmask", ShadowmaskMode::Shadowmask)
        .Value("DistanceShadowmask", ShadowmaskMode::DistanceShadowmask);
    // There is no constructor or factory: scripts use the type itself, and every property is
    // static, so an assignment changes shared settings and not one object's. The colour getters
    // return by value, so changing one channel of fogColor or ambientLight means reading the
    // colour, editing it and assigning the whole colour back.
    reg.Class<RenderSettings>("VessaEngine.RenderSettings")
        .StaticProperty(
            "fog", [] { return RenderSettings::fog(); }, [](bool on) { RenderSettings::set_fog(on); })
        .StaticProperty(
            "fogMode", [] { return RenderSettings::fogMode(); },
            [](FogMode m) { RenderSettings::set_fogMode(m); })
        .StaticProperty(
            "fogColor", [] { return RenderSettings::fogColor(); },
            [](const Color& c) { RenderSettings::set_fogColor(c); })
        .StaticProperty(
            "fogDensity", [] { return RenderSettings::fogDensity(); },
            [](float v) { RenderSettings::set_fogDensity(v); })
        .StaticProperty(
            "fogStartDistance", [] { return RenderSettings::fogStartDistance(); },
            [](float v) { RenderSettings::set_fogStartDistance(v); })
        .StaticProperty(
            "fogEndDistance", [] { return RenderSettings::fogEndDistance(); },
            [](float v) { RenderSettings::set_fogEndDistance(v); })
        .StaticProperty(
            "ambientLight", [] { return RenderSettings::ambientLight(); },
            [](const Color& c) { RenderSettings::set_ambientLight(c); })
        .StaticProperty(
            "skybox", [] { return RenderSettings::skybox(); },
            [](Material* m) { RenderSettings::set_skybox(m); });
    // Follows the same static pattern as RenderSettings. The lambdas pass values through
    // unchanged, so any limit on a number such as pixelLightCount has to be applied in the setter
    // they call.
    reg.Class<QualitySettings>("VessaEngine.QualitySettings")
        .StaticProperty(
            "lodBias", [] { return QualitySettings::lodBias(); },
            [](float v) { QualitySettings::set_lodBias(v); })
        .StaticProperty(
            "shadowDistance", [] { return QualitySettings::shadowDistance(); },
            [](float v) { QualitySettings::set_shadowDistance(v); })
        .StaticProperty(
            "pixelLightCount", [] { return QualitySettings::pixelLightCount(); },
            [](int n) { QualitySettings::set_pixelLightCount(n); })
        .StaticProperty(
            "shadowmaskMode", [] { return QualitySettings::shadowmaskMode(); },
            [](ShadowmaskMode m) { QualitySettings::set_shadowmaskMode(m); });
    // Offers static helpers only, with no way bound here to create a LayerMask. NameToLayer and
    // LayerToName convert a single layer in each direction, while GetMask takes a list of names
    // and combines them into one result; a layer number and a mask are different things and must
    // not be swapped.
    reg.Class<LayerMask>("VessaEngine.LayerMask")
        .StaticMethod("NameToLayer", [](std::string_view n) { return LayerMask::NameToLayer(n); })
        .StaticMethod("LayerToName", [](int l) { return LayerMask::LayerToName(l); })
        .StaticMethod("GetMask", [](std::vector<std::string> names) { return LayerMask::GetMask(names); });
}

}  // namespace

// The one function here with external linkage; the helpers sit in an unnamed namespace and are
// reached only through it. A new helper has no effect until it is called from this body.
void RegisterRendererClasses(Registry& reg) {
    // Value types go first because the signatures bound by the next two calls mention them.
    RegisterValues(reg);
    RegisterMesh(reg);
    // Runs after RegisterMesh, since the renderers and MeshFilter expose properties of type Mesh.
    RegisterRenderers(reg);
    RegisterSceneLighting(reg);
}

}  // namespace lua
