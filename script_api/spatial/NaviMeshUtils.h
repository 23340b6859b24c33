// NaviMeshUtils: the scripts' ground and navigation questions. A ground probe is a ray cast
// straight down (`down`) from (x, hitHeight, z) for hitDistance units against the colliders of the
// layers in layerMask (triggers as the physics setting says). Probes that look at several surfaces
// use the shared buffer m_shareHits (m_maxShareHitCount slots; the nearest hits, so the highest
// surfaces, when more lie under the point); probes that need one surface use the one-slot
// m_fastHits, which receives the nearest, so the highest, hit. SurfaceRules chooses among hits.
// Misses are values: NoHitHeight, NoHitLayer, 0, false, none, (0, 0) or (0, 0, 0).
//
// All members are class-wide and script-visible; the buffers, the surface list and the temporaries
// are reused by every call, so the queries allocate nothing (but GetAllSurfaceArray and
// ResetHitCacheBuffer) and are not reentrant: the list GetAllSurfaceList returns is refilled by the
// next call. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/RaycastHit.h"

namespace vessa {
class Camera;
}

namespace Game::Vek {

class NaviMeshUtils {
public:
    static inline int hitHeight = 99999;
    static inline int hitDistance = 1000000;
    static inline float NoHitHeight = -99999.0f;
    static inline int NoHitLayer = -1;
    static inline int m_maxShareHitCount = 10;
    static inline std::vector<vessa::RaycastHit> m_shareHits = std::vector<vessa::RaycastHit>(10);
    static inline std::vector<vessa::RaycastHit> m_fastHits = std::vector<vessa::RaycastHit>(1);
    static inline std::vector<float> m_surfaces;
    static inline vessa::NavMeshHit m_shareNavHit;
    static inline vessa::Vector2 m_tempV2;
    static inline vessa::Vector3 m_tempV3;
    static inline vessa::Vector3 m_temp2V3;
    static inline vessa::Vector3 down = vessa::Vector3(0.0f, -1.0f, 0.0f);

    // A new shared buffer of `count` slots. A negative count (or one too large to allocate) raises
    // a ScriptError and changes nothing.
    static void ResetHitCacheBuffer(int count);

    // ---- heights (world y) ----
    static float GetSurface(float x, float y, int layerMask);
    static float GetNearSurface(float x, float y, float surface, float maxDis, int layerMask);
    static float GetFarSurface(float x, float y, float surface, float maxDis, int layerMask);
    static std::vector<float>& GetAllSurfaceList(float x, float y, int layerMask);
    static std::vector<float> GetAllSurfaceArray(float x, float y, int layerMask);
    static float GetUpOrDownNearSurface(float x, float y, float surface, float maxDis, int method,
                                        int layerMask);

    // ---- layers of the chosen surface's object ----
    static int GetSurfaceLayer(float x, float y, int layerMask);
    static int GetNearSurfaceLayer(float x, float y, float height, float maxDis, int layerMask);
    static int GetFarSurfaceLayer(float x, float y, float height, float maxDis, int layerMask);

    // ---- existence and counts ----
    static bool HitSurface(float x, float y, int layerMask);
    static bool HitNearSurface(float x, float y, float height, float maxDis, int layerMask);
    static int HitAllSurfaceCount(float x, float y, int layerMask);
    static bool HitUpOrDownNearSurface(float x, float y, float height, float maxDis, int method,
                                       int layerMask);

    // ---- navigation mesh ----
    // Probe at (x, z); the mesh point nearest the hit within sampleDis (areas in areaMask); true
    // when that point lies within maxDistance of (x, z) seen from above.
    static bool ValidNaviPosition(float x, float z, float sampleDis, float maxDistance, int layerMask,
                                  int areaMask);
    static bool ValidNaviPosition3D(float x, float y, float z, float maxDistance, int areaMask);
    static vessa::Vector3 SampleNearPosition(float x, float y, float z, float maxDis, int areaMask);
    static bool CheckLineWalkable(float sx, float sy, float sz, float tx, float ty, float tz, int areaMask);

    // ---- area blocks: objects named by number ----
    // The hit object's name read as a decimal integer (int32, optional sign and surrounding white
    // space); 0 without a hit. A name that is not such a number raises a ScriptError.
    static int GetAreaBlock(float x, float y, int layerMask);
    static std::optional<std::string> GetAreaBlockName(float x, float y, int layerMask);

    // ---- pointer pick ----
    // (x, z) of the ground point under screen point (x, y) of cam; (0, 0) without a camera or a hit.
    static vessa::Vector2 GetScreenHitPoint(float x, float y, int layerMask, vessa::Camera* cam);

private:
    static int ProbeShared(float x, float z, int layerMask);
    static bool ProbeFast(float x, float z, int layerMask);
    static int LayerOf(int index);
};

}  // namespace Game::Vek
