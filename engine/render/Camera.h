// A camera: how the world is projected onto the screen or onto a render texture. Conventions: view
// space looks down -z (worldToCameraMatrix flips the object's +z forward), clip depth runs from -1
// (near) to +1 (far); screen points are pixels from the bottom left of the screen (or target
// texture), viewport points run 0..1 over the camera's rect, and the z of a screen or viewport
// point is the distance in front of the camera in world units. The view and projection matrices
// follow the transform and settings unless set by hand (then they stay until Reset*).
//
// Rendering records and draws nothing: in the Render phase of each frame every enabled camera, in
// ascending depth (then in the order they were enabled), runs OnPreCull, OnPreRender and
// OnPostRender on the live components of its object, then OnRenderImage on those that process
// images, chained through temporary render textures. renderLog() tells which cameras rendered in the
// latest Render phase (and by Render() since).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

class Shader;  // an asset (engine/assets); cameras only keep a reference for replacement rendering

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Bit flags.
enum DepthTextureMode { DepthTextureMode_None = 0, DepthTextureMode_Depth = 1, DepthTextureMode_DepthNormals = 2,
                        DepthTextureMode_MotionVectors = 4 };

class Camera;

struct CameraRenderRecord {
    Ref<Camera> camera;
    std::string name;
    float depth = 0;
    int frame = 0;
    int imageEffects = 0;       // OnRenderImage calls that processed the image
    Ref<RenderTexture> target;  // none: the screen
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
    void set_aspect(float a) { aspect_ = a; aspectSet_ = true; }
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
    void set_targetTexture(RenderTexture* rt) { target_ = rt; }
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
    void set_worldToCameraMatrix(const Matrix4x4& m) { view_ = m; viewSet_ = true; }
    void ResetWorldToCameraMatrix() { viewSet_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    void set_projectionMatrix(const Matrix4x4& m) { projection_ = m; projectionSet_ = true; }
    void ResetProjectionMatrix() { projectionSet_ = false; }
    Matrix4x4 nonJitteredProjectionMatrix() const { return projectionMatrix(); }
    // This camera's projection with its near plane replaced by `clipPlane` (camera space).
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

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

    // Renders this camera now (enabled or not), with the same callbacks as the Render phase.
    void Render();
    static const std::vector<CameraRenderRecord>& renderLog();
    // The Render phase: every enabled camera in depth order (called by the frame hook).
    static void RenderAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 TargetSize() const;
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
};

}  // namespace vessa
