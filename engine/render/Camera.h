// A camera: how the world is projected onto the screen or onto a render texture. Conventions: view
// space looks down -z (worldToCameraMatrix flips the object's +z forward), clip depth runs from -1
// (near) to +1 (far); screen points are pixels from the bottom left of the screen (or target
// texture), viewport points run 0..1 over the camera's rect, and the z of a screen or viewport
// point is the distance in front of the camera in world units. The view and projection matrices
// follow the transform and settings unless set by hand (then they stay until Reset*).
//
// Rendering records and draws nothing (docs/engine.md, "Rendering"): in the Render phase of each
// frame every enabled camera, in ascending depth (then in the order they were enabled), renders:
//   OnPreCull; OnPreRender; the camera events in CameraEvents::Order, running the command buffers
//   attached at each (the depth texture is made between BeforeDepthTexture and AfterDepthTexture when
//   the depth mode asks for it, published as the global "_CameraDepthTexture"; the scene lands in the
//   colour target at BeforeForwardOpaque as Scene(camera, frame)); OnPostRender; then, between
//   BeforeImageEffects and AfterImageEffects, OnRenderImage on the live components, chained through
//   temporaries, the last output handed to the camera's real target (its target texture, or the
//   screen); AfterEverything. Temporaries the command buffers left out are released at the end.
// With SetTargetBuffers the scene goes to those surfaces instead, and the image-effect source is a
// fresh temporary (Undefined). renderLog() holds one CameraRenderRecord per render of the latest
// Render phase (and of Render() calls since).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

class Shader;  // an asset (engine/assets); cameras only keep a reference for replacement rendering

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Bit flags.
enum DepthTextureMode {
    DepthTextureMode_None = 0,
    DepthTextureMode_Depth = 1,
    DepthTextureMode_DepthNormals = 2,
    DepthTextureMode_MotionVectors = 4
};

enum class MonoOrStereoscopicEye { Left = 0, Right = 1, Mono = 2 };

class Camera;

class Renderer;

// One draw of a visible renderer: a material slot (sub-mesh) with what it draws. Summary keeps the
// names and ids; Full adds the material snapshot and the property block's values.
struct DrawItem {
    Ref<Renderer> renderer;
    int rendererId = 0;
    std::string name;    // the renderer's object
    std::string source;  // mesh or sprite name
    int subMesh = 0;
    std::string shader;  // the material's shader (the replacement's when one is used)
    int materialId = 0;  // 0: no material in that slot
    int renderQueue = 0;
    int sortingLayer = 0, sortingOrder = 0;
    int staticBatch = 0;                               // the renderer's static batch, 0 for none
    std::shared_ptr<const MaterialSnapshot> material;  // Full only
    ShaderValues propertyBlock;                        // Full only
};

// An enabled projector over this camera's view: its material and the visible renderers it reaches.
struct ProjectorDraw {
    int projectorId = 0;
    std::string name;
    std::string shader;                  // its material's shader, "" without one
    std::vector<std::string> receivers;  // the receivers' object names
};

struct CommandBufferRun {
    CameraEvent event;
    std::string name;
    int commands = 0;
};

// What one camera render did. Holds handles, ids and copies, no raw pointers.
struct CameraRenderRecord {
    Ref<Camera> camera;
    std::string name;
    float depth = 0;
    int frame = 0;
    int imageEffects = 0;        // OnRenderImage calls that processed the image
    Ref<RenderTexture> target;   // none: the screen
    int targetId = 0;            // 0: the screen
    bool targetBuffers = false;  // rendered into SetTargetBuffers surfaces
    ContentRef targetContent;    // the real target's content when the render ended
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    Matrix4x4 worldToCameraMatrix;
    Matrix4x4 projectionMatrix;
    bool invertCulling = false;
    std::string replacementShader;  // "" when none
    std::string replacementTag;
    int cullingMask = -1;
    int depthTextureMode = 0;
    // Names of the renderers' objects that passed culling, in renderer creation order.
    std::vector<std::string> visibleDraws;
    std::vector<DrawItem> draws;  // one per drawn material slot of the visible renderers
    std::vector<ProjectorDraw> projectors;
    std::vector<QueuedDraw> immediateDraws;  // Graphics::DrawMesh calls this camera took
    std::vector<QueuedDraw> instancedDraws;  // Graphics::DrawMeshInstanced calls this camera took
    std::string skybox;  // the sky material's shader when the camera clears to the sky, else ""
    std::vector<CommandBufferRun> commandBuffers;  // in the order they ran
    int nesting = 0;                               // 0: a top-level render; 1: inside another camera's
};

class Camera : public Behaviour {
    VESSA_OBJECT(Camera, Behaviour)
public:
    Camera() = default;

    // ---- settings ----
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void set_fieldOfView(float v) { fieldOfView_ = v; }
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool on) { orthographic_ = on; }
    float orthographicSize() const { return orthographicSize_; }  // half the view height
    void set_orthographicSize(float v) { orthographicSize_ = v; }
    float nearClipPlane() const { return near_; }
    void set_nearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void set_farClipPlane(float v) { far_ = v; }
    // Width over height; follows the pixel rect until set, ResetAspect returns to that.
    float aspect() const;
    void set_aspect(float a) {
        aspect_ = a;
        aspectSet_ = true;
    }
    void ResetAspect() { aspectSet_ = false; }
    // Normalised viewport rect on the target.
    const Rect& rect() const { return rect_; }
    void set_rect(const Rect& r) { rect_ = r; }
    Rect pixelRect() const;
    void set_pixelRect(const Rect& r);
    int pixelWidth() const;
    int pixelHeight() const;
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int mask) { cullingMask_ = mask; }
    int eventMask() const { return eventMask_; }
    void set_eventMask(int mask) { eventMask_ = mask; }
    float depth() const { return depth_; }
    void set_depth(float d) { depth_ = d; }
    RenderTexture* targetTexture() const { return target_.Get(); }
    // Also drops the SetTargetBuffers surfaces.
    void set_targetTexture(RenderTexture* rt);
    // Renders colour and depth into these surfaces (of render textures) instead of the target;
    // ResetTargetBuffers (or set_targetTexture) returns to the target.
    void SetTargetBuffers(const RenderBuffer& color, const RenderBuffer& depth);
    void ResetTargetBuffers();
    bool hasTargetBuffers() const { return targetBuffers_; }
    RenderBuffer targetColorBuffer() const { return colorBuffer_; }
    RenderBuffer targetDepthBuffer() const { return depthBuffer_; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void set_clearFlags(CameraClearFlags f) { clearFlags_ = f; }
    const Color& backgroundColor() const { return background_; }
    void set_backgroundColor(const Color& c) { background_ = c; }
    int depthTextureMode() const { return depthTextureMode_; }
    void set_depthTextureMode(int mode) { depthTextureMode_ = mode; }
    bool allowHDR() const { return allowHDR_; }
    void set_allowHDR(bool on) { allowHDR_ = on; }
    bool allowMSAA() const { return allowMSAA_; }
    void set_allowMSAA(bool on) { allowMSAA_ = on; }
    bool useOcclusionCulling() const { return occlusion_; }
    void set_useOcclusionCulling(bool on) { occlusion_ = on; }

    // Replacement shader for this camera's rendering, chosen by tag (kept, not used headless).
    void SetReplacementShader(Ref<Shader> shader, std::string replacementTag);
    void ResetReplacementShader();
    const Ref<Shader>& replacementShader() const { return replacement_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Copies the settings (and the pose) of another camera.
    void CopyFrom(const Camera* other);

    // ---- matrices ----
    Matrix4x4 worldToCameraMatrix() const;
    void set_worldToCameraMatrix(const Matrix4x4& m) {
        view_ = m;
        viewSet_ = true;
    }
    void ResetWorldToCameraMatrix() { viewSet_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    void set_projectionMatrix(const Matrix4x4& m) {
        projection_ = m;
        projectionSet_ = true;
    }
    void ResetProjectionMatrix() { projectionSet_ = false; }
    Matrix4x4 nonJitteredProjectionMatrix() const { return projectionMatrix(); }
    // This camera's projection with its near plane replaced by `clipPlane` (camera space).
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;
    // The corners of the view volume's section at distance z, over `viewport` (0..1), in the
    // camera object's local space (+z forward, so rotating them gives world directions), in the order
    // bottom-left, top-left, top-right, bottom-right. Follows the current projection (set by hand or
    // oblique included). Headless cameras are mono: every eye gives the same corners.
    std::array<Vector3, 4> CalculateFrustumCorners(
        const Rect& viewport, float z, MonoOrStereoscopicEye eye = MonoOrStereoscopicEye::Mono) const;
    MonoOrStereoscopicEye stereoActiveEye() const { return MonoOrStereoscopicEye::Mono; }
    bool stereoEnabled() const { return false; }

    // ---- conversions ----
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    // Rays start on the near plane.
    Ray ScreenPointToRay(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;

    // ---- cameras ----
    // First enabled camera tagged "MainCamera", in the order cameras were enabled.
    static Camera* main();
    // The camera whose callbacks are running, or none.
    static Camera* current();
    // Enabled cameras in ascending depth.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // ---- command buffers ----
    void AddCommandBuffer(CameraEvent evt, CommandBuffer* buffer);
    // Detaches every attachment of the buffer at that event.
    void RemoveCommandBuffer(CameraEvent evt, CommandBuffer* buffer);
    void RemoveCommandBuffers(CameraEvent evt);
    void RemoveAllCommandBuffers();
    std::vector<CommandBuffer*> GetCommandBuffers(CameraEvent evt) const;
    int commandBufferCount() const;

    // The depth texture this camera made in its latest render (depth mode with Depth), or none.
    RenderTexture* depthTexture() const { return depthTexture_.Get(); }

    // Renders this camera now (enabled or not), with the same callbacks as the Render phase. Renders
    // nest (a reflection camera rendered from a callback) up to kMaxNesting deep; past it the render
    // is refused with a RenderNestingTooDeep error entry.
    static constexpr int kMaxNesting = 8;
    void Render();
    // The depth of the render running now: 0 outside renders, 1 in a top-level render, ...
    static int nestingDepth();
    static const std::vector<CameraRenderRecord>& renderLog();
    // The Render phase: every enabled camera in depth order (called by the frame hook).
    static void RenderAll();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vector2 TargetSize() const;
    // Culling: the visible renderers (snapshot handles) and their draw items into the record.
    std::vector<Ref<Renderer>> Cull(CameraRenderRecord& rec, int frame);
    void RecordProjectorsAndQueues(const std::vector<Ref<Renderer>>& visible, CameraRenderRecord& rec);
    void RunEvent(CameraEvent evt, CommandContext& ctx, CameraRenderRecord& rec);
    void MakeDepthTexture(int frame);
    int RunImageEffects(const std::vector<Ref<Component>>& comps, const Ref<RenderTexture>& target,
                        const ContentRef& scene);
    float fieldOfView_ = 60;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float near_ = 0.3f, far_ = 1000;
    float aspect_ = 1;
    bool aspectSet_ = false;
    Rect rect_{0, 0, 1, 1};
    int cullingMask_ = -1, eventMask_ = -1;
    float depth_ = 0;
    Ref<RenderTexture> target_;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0};
    int depthTextureMode_ = 0;
    bool allowHDR_ = true, allowMSAA_ = true, occlusion_ = true;
    Ref<Shader> replacement_;
    std::string replacementTag_;
    Matrix4x4 view_, projection_;
    bool viewSet_ = false, projectionSet_ = false;
    bool targetBuffers_ = false;
    RenderBuffer colorBuffer_, depthBuffer_;
    std::vector<std::pair<CameraEvent, Ref<CommandBuffer>>> buffers_;
    Ref<RenderTexture> depthTexture_;
};

}  // namespace vessa
