// The render model's classes for scripts (module VessaEngine): shaders and their global state,
// materials, textures, render textures, cameras, blits and asset bundles. Part of the "engine"
// registration (RegisterEngine).
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "lua/Registry.h"
#include "lua/engine/EngineClasses.h"

namespace lua {

using namespace vessa;

namespace {

// The asset class a script names ("Shader", "Material", ...); Object for "" or an unknown name.
const TypeInfo& AssetType(std::string_view name) {
    if (name.empty()) return Object::StaticType();
    for (uint16_t k = 1; AssetKinds::IsKnown(k); ++k) {
        const TypeInfo& t = AssetKinds::TypeOf(static_cast<AssetKind>(k));
        if (t.name == name) return t;
    }
    if (name == "Texture") return Texture::StaticType();
    return Object::StaticType();
}

void RegisterMath(Registry& reg) {
    reg.Class<Matrix4x4>("VessaEngine.Matrix4x4")
        .Constructor<>()
        .StaticProperty("identity", [] { return Matrix4x4::identity(); })
        .StaticProperty("zero", [] { return Matrix4x4::zero(); })
        .StaticMethod("TRS", [](const Vector3& p, const Quaternion& q,
                                const Vector3& s) { return Matrix4x4::TRS(p, q, s); })
        .StaticMethod("Perspective", [](float fov, float aspect, float n,
                                        float f) { return Matrix4x4::Perspective(fov, aspect, n, f); })
        .Property("inverse", [](const Matrix4x4& m) { return m.inverse(); })
        .Property("transpose", [](const Matrix4x4& m) { return m.transpose(); })
        .Method("Get", [](const Matrix4x4& m, int row, int col) { return m(row, col); })
        .Method("Set", [](Matrix4x4& m, int row, int col, float v) { m(row, col) = v; })
        .Method("MultiplyPoint", [](const Matrix4x4& m, const Vector3& p) { return m.MultiplyPoint(p); })
        .Method("MultiplyPoint3x4",
                [](const Matrix4x4& m, const Vector3& p) { return m.MultiplyPoint3x4(p); })
        .Method("MultiplyVector", [](const Matrix4x4& m, const Vector3& v) { return m.MultiplyVector(v); })
        .Method("Multiply", [](const Matrix4x4& a, const Matrix4x4& b) { return a * b; });
}

void RegisterShaders(Registry& reg) {
    reg.Class<Shader>("VessaEngine.Shader")
        .StaticMethod("Find", [](std::string_view name) { return Shader::Find(name); })
        .StaticMethod("PropertyToID", [](std::string_view name) { return Shader::PropertyToID(name); })
        .Property("isSupported", &Shader::isSupported)
        .Property("maximumLOD", &Shader::maximumLOD, &Shader::set_maximumLOD)
        .Property("renderQueue", [](const Shader& s) { return s.renderQueue; })
        .Property("passCount", &Shader::passCount)
        .StaticProperty(
            "globalMaximumLOD", [] { return Shader::globalMaximumLOD(); },
            [](int lod) { Shader::set_globalMaximumLOD(lod); })
        .StaticMethod("EnableKeyword", [](std::string_view k) { Shader::EnableKeyword(k); })
        .StaticMethod("DisableKeyword", [](std::string_view k) { Shader::DisableKeyword(k); })
        .StaticMethod("IsKeywordEnabled", [](std::string_view k) { return Shader::IsKeywordEnabled(k); })
        .StaticMethod("SetGlobalFloat", [](int id, float v) { Shader::SetGlobalFloat(id, v); })
        .StaticMethod("SetGlobalFloat",
                      [](std::string_view n, float v) { Shader::SetGlobalFloat(Shader::PropertyToID(n), v); })
        .StaticMethod("SetGlobalInt", [](int id, int v) { Shader::SetGlobalInt(id, v); })
        .StaticMethod("SetGlobalInt",
                      [](std::string_view n, int v) { Shader::SetGlobalInt(Shader::PropertyToID(n), v); })
        .StaticMethod("SetGlobalVector", [](int id, const Vector4& v) { Shader::SetGlobalVector(id, v); })
        .StaticMethod(
            "SetGlobalVector",
            [](std::string_view n, const Vector4& v) { Shader::SetGlobalVector(Shader::PropertyToID(n), v); })
        .StaticMethod("SetGlobalColor", [](int id, const Color& c) { Shader::SetGlobalColor(id, c); })
        .StaticMethod(
            "SetGlobalColor",
            [](std::string_view n, const Color& c) { Shader::SetGlobalColor(Shader::PropertyToID(n), c); })
        .StaticMethod("SetGlobalMatrix", [](int id, const Matrix4x4& m) { Shader::SetGlobalMatrix(id, m); })
        .StaticMethod("SetGlobalMatrix",
                      [](std::string_view n, const Matrix4x4& m) {
                          Shader::SetGlobalMatrix(Shader::PropertyToID(n), m);
                      })
        .StaticMethod("SetGlobalTexture", [](int id, Texture* t) { Shader::SetGlobalTexture(id, t); })
        .StaticMethod(
            "SetGlobalTexture",
            [](std::string_view n, Texture* t) { Shader::SetGlobalTexture(Shader::PropertyToID(n), t); })
        .StaticMethod("SetGlobalFloatArray",
                      [](std::string_view n, std::vector<float> v) {
                          Shader::SetGlobalFloatArray(Shader::PropertyToID(n), v);
                      })
        .StaticMethod("GetGlobalFloat",
                      [](std::string_view n) { return Shader::GetGlobalFloat(Shader::PropertyToID(n)); })
        .StaticMethod("GetGlobalVector",
                      [](std::string_view n) { return Shader::GetGlobalVector(Shader::PropertyToID(n)); })
        .StaticMethod("GetGlobalTexture",
                      [](std::string_view n) { return Shader::GetGlobalTexture(Shader::PropertyToID(n)); })
        .StaticMethod("WarmupAllShaders", [] { Shader::WarmupAllShaders(); });
    reg.Class<ShaderVariantCollection>("VessaEngine.ShaderVariantCollection")
        .Property("shaderCount", &ShaderVariantCollection::shaderCount)
        .Property("variantCount", &ShaderVariantCollection::variantCount)
        .Property("isWarmedUp", &ShaderVariantCollection::isWarmedUp)
        .Method("WarmUp", &ShaderVariantCollection::WarmUp);
}

void RegisterMaterial(Registry& reg) {
    reg.Class<Material>("VessaEngine.Material")
        .Factory([](Shader* s) { return Object::New<Material>(s); })
        .Factory([](Material* m) { return m ? Object::New<Material>(*m) : Object::New<Material>(); })
        .Property("shader", &Material::shader, &Material::set_shader)
        .Property("passCount", &Material::passCount)
        .Property("renderQueue", &Material::renderQueue, &Material::set_renderQueue)
        .Property("enableInstancing", &Material::enableInstancing, &Material::set_enableInstancing)
        .Property("hideFlags", &Material::hideFlags, &Material::set_hideFlags)
        .Property("color", &Material::color, &Material::set_color)
        .Property("mainTexture", &Material::mainTexture, &Material::set_mainTexture)
        .Property("mainTextureScale", &Material::mainTextureScale, &Material::set_mainTextureScale)
        .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::set_mainTextureOffset)
        .Property("shaderKeywords", &Material::shaderKeywords,
                  [](Material& m, std::vector<std::string> k) { m.set_shaderKeywords(std::move(k)); })
        .Method("SetFloat", [](Material& m, int id, float v) { m.SetFloat(id, v); })
        .Method("SetFloat", [](Material& m, std::string_view n, float v) { m.SetFloat(n, v); })
        .Method("GetFloat", [](Material& m, int id) { return m.GetFloat(id); })
        .Method("GetFloat", [](Material& m, std::string_view n) { return m.GetFloat(n); })
        .Method("SetInt", [](Material& m, int id, int v) { m.SetInt(id, v); })
        .Method("SetInt", [](Material& m, std::string_view n, int v) { m.SetInt(n, v); })
        .Method("GetInt", [](Material& m, int id) { return m.GetInt(id); })
        .Method("GetInt", [](Material& m, std::string_view n) { return m.GetInt(n); })
        .Method("SetColor", [](Material& m, int id, const Color& c) { m.SetColor(id, c); })
        .Method("SetColor", [](Material& m, std::string_view n, const Color& c) { m.SetColor(n, c); })
        .Method("GetColor", [](Material& m, int id) { return m.GetColor(id); })
        .Method("GetColor", [](Material& m, std::string_view n) { return m.GetColor(n); })
        .Method("SetVector", [](Material& m, int id, const Vector4& v) { m.SetVector(id, v); })
        .Method("SetVector", [](Material& m, std::string_view n, const Vector4& v) { m.SetVector(n, v); })
        .Method("GetVector", [](Material& m, int id) { return m.GetVector(id); })
        .Method("GetVector", [](Material& m, std::string_view n) { return m.GetVector(n); })
        .Method("SetMatrix", [](Material& m, int id, const Matrix4x4& x) { m.SetMatrix(id, x); })
        .Method("SetMatrix", [](Material& m, std::string_view n, const Matrix4x4& x) { m.SetMatrix(n, x); })
        .Method("GetMatrix", [](Material& m, std::string_view n) { return m.GetMatrix(n); })
        .Method("SetTexture", [](Material& m, int id, Texture* t) { m.SetTexture(id, t); })
        .Method("SetTexture", [](Material& m, std::string_view n, Texture* t) { m.SetTexture(n, t); })
        .Method("GetTexture", [](Material& m, int id) { return m.GetTexture(id); })
        .Method("GetTexture", [](Material& m, std::string_view n) { return m.GetTexture(n); })
        .Method("SetFloatArray",
                [](Material& m, std::string_view n, std::vector<float> v) { m.SetFloatArray(n, v); })
        .Method("SetVectorArray",
                [](Material& m, std::string_view n, std::vector<Vector4> v) { m.SetVectorArray(n, v); })
        .Method("SetTextureScale", &Material::SetTextureScale)
        .Method("SetTextureOffset", &Material::SetTextureOffset)
        .Method("HasProperty", [](Material& m, int id) { return m.HasProperty(id); })
        .Method("HasProperty", [](Material& m, std::string_view n) { return m.HasProperty(n); })
        .Method("EnableKeyword", &Material::EnableKeyword)
        .Method("DisableKeyword", &Material::DisableKeyword)
        .Method("IsKeywordEnabled", &Material::IsKeywordEnabled)
        .Method("CopyPropertiesFromMaterial", &Material::CopyPropertiesFromMaterial)
        .Method("Lerp", &Material::Lerp);
}

void RegisterTextures(Registry& reg) {
    reg.Enum<FilterMode>("VessaEngine.FilterMode")
        .Value("Point", FilterMode::Point)
        .Value("Bilinear", FilterMode::Bilinear)
        .Value("Trilinear", FilterMode::Trilinear);
    reg.Enum<TextureWrapMode>("VessaEngine.TextureWrapMode")
        .Value("Repeat", TextureWrapMode::Repeat)
        .Value("Clamp", TextureWrapMode::Clamp)
        .Value("Mirror", TextureWrapMode::Mirror)
        .Value("MirrorOnce", TextureWrapMode::MirrorOnce);
    auto formats = reg.Enum<RenderTextureFormat>("VessaEngine.RenderTextureFormat");
    formats.Value("ARGB32", RenderTextureFormat::ARGB32)
        .Value("Depth", RenderTextureFormat::Depth)
        .Value("ARGBHalf", RenderTextureFormat::ARGBHalf)
        .Value("RGB565", RenderTextureFormat::RGB565)
        .Value("Default", RenderTextureFormat::Default)
        .Value("DefaultHDR", RenderTextureFormat::DefaultHDR)
        .Value("ARGBFloat", RenderTextureFormat::ARGBFloat)
        .Value("RFloat", RenderTextureFormat::RFloat)
        .Value("RHalf", RenderTextureFormat::RHalf)
        .Value("R8", RenderTextureFormat::R8);
    reg.Enum<RenderTextureReadWrite>("VessaEngine.RenderTextureReadWrite")
        .Value("Default", RenderTextureReadWrite::Default)
        .Value("Linear", RenderTextureReadWrite::Linear)
        .Value("sRGB", RenderTextureReadWrite::sRGB);

    reg.Class<Texture>("VessaEngine.Texture")
        .Property("width", &Texture::width)
        .Property("height", &Texture::height)
        .Property("filterMode", &Texture::filterMode, &Texture::set_filterMode)
        .Property("wrapMode", &Texture::wrapMode, &Texture::set_wrapMode)
        .Property("mipMapBias", &Texture::mipMapBias, &Texture::set_mipMapBias)
        .Property("hideFlags", &Texture::hideFlags, &Texture::set_hideFlags);
    reg.Class<Texture2D>("VessaEngine.Texture2D")
        .Factory([](int w, int h) { return Object::New<Texture2D>(w, h); })
        .Property("mipmapCount", &Texture2D::mipmapCount)
        .Property("isReadable", &Texture2D::isReadable)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("Apply", [](Texture2D& t) { t.Apply(); })
        .Method("LoadImage", [](Texture2D& t, std::span<const uint8_t> bytes) { return t.LoadImage(bytes); });
    reg.Class<Texture3D>("VessaEngine.Texture3D")
        .Factory([](int w, int h, int d) { return Object::New<Texture3D>(w, h, d); })
        .Property("depth", &Texture3D::depth)
        .Property("mipmapCount", &Texture3D::mipmapCount)
        .Property("isReadable", &Texture3D::isReadable)
        .Method("GetPixel", &Texture3D::GetPixel)
        .Method("SetPixel", &Texture3D::SetPixel)
        .Method("Apply", [](Texture3D& t) { t.Apply(); });
    reg.Class<RenderTexture>("VessaEngine.RenderTexture")
        .Factory([](int w, int h, int d) { return Object::New<RenderTexture>(w, h, d); })
        .Factory(
            [](int w, int h, int d, RenderTextureFormat f) { return Object::New<RenderTexture>(w, h, d, f); })
        .Property("width", &RenderTexture::width, &RenderTexture::set_width)
        .Property("height", &RenderTexture::height, &RenderTexture::set_height)
        .Property("depth", &RenderTexture::depth, &RenderTexture::set_depth)
        .Property("format", &RenderTexture::format, &RenderTexture::set_format)
        .Property("antiAliasing", &RenderTexture::antiAliasing, &RenderTexture::set_antiAliasing)
        .Property("useMipMap", &RenderTexture::useMipMap, &RenderTexture::set_useMipMap)
        .Property("sRGB", &RenderTexture::sRGB)
        .Property("generation",
                  [](const RenderTexture& t) { return static_cast<lua_Integer>(t.generation()); })
        // The content description (docs/engine.md, "Rendering").
        .Property("content", [](const RenderTexture& t) { return ContentText(t.content()); })
        .Method("Create", &RenderTexture::Create)
        .Method("Release", &RenderTexture::Release)
        .Method("IsCreated", &RenderTexture::IsCreated)
        .StaticProperty(
            "active", [] { return RenderTexture::active(); },
            [](RenderTexture* rt) { RenderTexture::set_active(rt); })
        .StaticMethod("GetTemporary", [](int w, int h) { return RenderTexture::GetTemporary(w, h); })
        .StaticMethod("GetTemporary",
                      [](int w, int h, int d) { return RenderTexture::GetTemporary(w, h, d); })
        .StaticMethod("GetTemporary",
                      [](int w, int h, int d, RenderTextureFormat f) {
                          return RenderTexture::GetTemporary(w, h, d, f);
                      })
        .StaticMethod("GetTemporary",
                      [](int w, int h, int d, RenderTextureFormat f, RenderTextureReadWrite rw) {
                          return RenderTexture::GetTemporary(w, h, d, f, rw);
                      })
        .StaticMethod("ReleaseTemporary", [](RenderTexture* rt) { RenderTexture::ReleaseTemporary(rt); });
    reg.Class<Graphics>("VessaEngine.Graphics")
        .StaticMethod("Blit", [](Texture* s, RenderTexture* d) { Graphics::Blit(s, d); })
        .StaticMethod("Blit", [](Texture* s, RenderTexture* d, Material* m) { Graphics::Blit(s, d, m); })
        .StaticMethod("Blit", [](Texture* s, RenderTexture* d, Material* m,
                                 int pass) { Graphics::Blit(s, d, m, pass); })
        .StaticProperty("activeTier", [] { return static_cast<int>(GraphicsDevice::activeTier()); });
    reg.Class<GL>("VessaEngine.GL")
        .StaticProperty(
            "invertCulling", [] { return GL::invertCulling(); }, [](bool on) { GL::set_invertCulling(on); });
}

void RegisterCamera(Registry& reg) {
    reg.Enum<CameraClearFlags>("VessaEngine.CameraClearFlags")
        .Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    reg.Enum<DepthTextureMode>("VessaEngine.DepthTextureMode")
        .Value("None", DepthTextureMode_None)
        .Value("Depth", DepthTextureMode_Depth)
        .Value("DepthNormals", DepthTextureMode_DepthNormals)
        .Value("MotionVectors", DepthTextureMode_MotionVectors);
    reg.Class<Camera>("VessaEngine.Camera")
        .StaticProperty("main", [] { return Camera::main(); })
        .StaticProperty("current", [] { return Camera::current(); })
        .StaticProperty("allCameras", [] { return Camera::allCameras(); })
        .StaticProperty("allCamerasCount", [] { return Camera::allCamerasCount(); })
        .Property("fieldOfView", &Camera::fieldOfView, &Camera::set_fieldOfView)
        .Property("orthographic", &Camera::orthographic, &Camera::set_orthographic)
        .Property("orthographicSize", &Camera::orthographicSize, &Camera::set_orthographicSize)
        .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::set_nearClipPlane)
        .Property("farClipPlane", &Camera::farClipPlane, &Camera::set_farClipPlane)
        .Property("aspect", &Camera::aspect, &Camera::set_aspect)
        .Property("rect", &Camera::rect, &Camera::set_rect)
        .Property("pixelRect", &Camera::pixelRect, &Camera::set_pixelRect)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .Property("cullingMask", &Camera::cullingMask, &Camera::set_cullingMask)
        .Property("eventMask", &Camera::eventMask, &Camera::set_eventMask)
        .Property("depth", &Camera::depth, &Camera::set_depth)
        .Property("targetTexture", &Camera::targetTexture, &Camera::set_targetTexture)
        .Property("clearFlags", &Camera::clearFlags, &Camera::set_clearFlags)
        .Property("backgroundColor", &Camera::backgroundColor, &Camera::set_backgroundColor)
        .Property("depthTextureMode", &Camera::depthTextureMode, &Camera::set_depthTextureMode)
        .Property("allowHDR", &Camera::allowHDR, &Camera::set_allowHDR)
        .Property("allowMSAA", &Camera::allowMSAA, &Camera::set_allowMSAA)
        .Property("useOcclusionCulling", &Camera::useOcclusionCulling, &Camera::set_useOcclusionCulling)
        .Property("worldToCameraMatrix", &Camera::worldToCameraMatrix, &Camera::set_worldToCameraMatrix)
        .Property("projectionMatrix", &Camera::projectionMatrix, &Camera::set_projectionMatrix)
        .Property("cameraToWorldMatrix", &Camera::cameraToWorldMatrix)
        .Method("ResetWorldToCameraMatrix", &Camera::ResetWorldToCameraMatrix)
        .Method("ResetProjectionMatrix", &Camera::ResetProjectionMatrix)
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("CalculateObliqueMatrix", &Camera::CalculateObliqueMatrix)
        .Method("CopyFrom", &Camera::CopyFrom)
        .Method("Render", &Camera::Render)
        .Method("SetReplacementShader",
                [](Camera& c, Shader* s, std::string tag) {
                    c.SetReplacementShader(Ref<Shader>(s), std::move(tag));
                })
        .Method("ResetReplacementShader", &Camera::ResetReplacementShader)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Method("CalculateFrustumCorners", [](Camera& c, const Rect& viewport, float z) {
            auto a = c.CalculateFrustumCorners(viewport, z);
            return std::vector<Vector3>(a.begin(), a.end());
        });
}

void RegisterBundles(Registry& reg) {
    reg.Class<AssetBundle>("VessaEngine.AssetBundle")
        .StaticMethod("LoadFromFile", [](const std::string& path) { return AssetBundle::LoadFromFile(path); })
        .StaticMethod(
            "LoadFromMemory",
            [](std::vector<uint8_t> bytes) { return AssetBundle::LoadFromMemory(std::move(bytes)); })
        .Method("LoadAsset", [](AssetBundle& b, std::string_view name) { return b.LoadAsset(name); })
        .Method("LoadAsset", [](AssetBundle& b, std::string_view name,
                                std::string_view type) { return b.LoadAsset(name, AssetType(type)); })
        .Method("LoadAllAssets", [](AssetBundle& b) { return b.LoadAllAssets(); })
        .Method("LoadAllAssets",
                [](AssetBundle& b, std::string_view type) { return b.LoadAllAssets(AssetType(type)); })
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("Contains", &AssetBundle::Contains)
        .Method("Unload", &AssetBundle::Unload);
}

}  // namespace

void RegisterRenderClasses(Registry& reg) {
    RegisterMath(reg);
    RegisterShaders(reg);
    RegisterMaterial(reg);
    RegisterTextures(reg);
    RegisterCamera(reg);
    RegisterRendererClasses(reg);
    RegisterBundles(reg);
}

}  // namespace lua
