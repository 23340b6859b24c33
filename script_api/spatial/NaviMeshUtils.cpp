#include "script_api/spatial/NaviMeshUtils.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <new>
#include <span>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "script_api/base/ScriptError.h"
#include "script_api/spatial/SurfaceRules.h"

namespace Game::Vek {

using vessa::Physics;
using vessa::QueryTriggerInteraction;
using vessa::RaycastHit;
using vessa::Vector2;
using vessa::Vector3;

namespace {

SurfaceRules::Hits Shared(int count) {
    return {NaviMeshUtils::m_shareHits.data(), static_cast<size_t>(count)};
}

float HeightOr(int index, float none) {
    return index >= 0 ? NaviMeshUtils::m_shareHits[index].point.y : none;
}

// Reads a whole object name as a decimal int32: white space around, one optional sign, digits.
bool ParseDecimal(const std::string& text, int& out) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n) return false;
    long long value = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

void NaviMeshUtils::ResetHitCacheBuffer(int count) {
    // Checked before anything is stored, so a refused count leaves the buffer and its size as
    // they were.
    if (count < 0)
        throw ScriptError("NaviMeshUtils.ResetHitCacheBuffer: count must not be negative, got " +
                          std::to_string(count));
    std::vector<RaycastHit> fresh;
    try {
        fresh.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        throw ScriptError("NaviMeshUtils.ResetHitCacheBuffer: cannot allocate " + std::to_string(count) +
                          " hit slots");
    } catch (const std::length_error&) {
        throw ScriptError("NaviMeshUtils.ResetHitCacheBuffer: cannot allocate " + std::to_string(count) +
                          " hit slots");
    }
    m_shareHits.swap(fresh);
    m_maxShareHitCount = count;
}

int NaviMeshUtils::ProbeShared(float x, float z, int layerMask) {
    m_tempV3 = Vector3(x, static_cast<float>(hitHeight), z);
    return Physics::RaycastNonAlloc(m_tempV3, down, m_shareHits, static_cast<float>(hitDistance), layerMask,
                                    QueryTriggerInteraction::UseGlobal);
}

bool NaviMeshUtils::ProbeFast(float x, float z, int layerMask) {
    m_tempV3 = Vector3(x, static_cast<float>(hitHeight), z);
    return Physics::RaycastNonAlloc(m_tempV3, down, m_fastHits, static_cast<float>(hitDistance), layerMask,
                                    QueryTriggerInteraction::UseGlobal) > 0;
}

int NaviMeshUtils::LayerOf(int index) {
    if (index < 0) return NoHitLayer;
    vessa::Collider* c = m_shareHits[index].collider.Get();
    vessa::GameObject* go = c ? c->gameObject() : nullptr;
    return go ? go->layer() : NoHitLayer;
}

float NaviMeshUtils::GetSurface(float x, float y, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return HeightOr(SurfaceRules::Highest(Shared(n)), NoHitHeight);
}

float NaviMeshUtils::GetNearSurface(float x, float y, float surface, float maxDis, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return HeightOr(SurfaceRules::Nearest(Shared(n), surface, maxDis), NoHitHeight);
}

float NaviMeshUtils::GetFarSurface(float x, float y, float surface, float maxDis, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return HeightOr(SurfaceRules::Farthest(Shared(n), surface, maxDis), NoHitHeight);
}

std::vector<float>& NaviMeshUtils::GetAllSurfaceList(float x, float y, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    m_surfaces.clear();
    for (int i = 0; i < n; ++i) m_surfaces.push_back(m_shareHits[i].point.y);
    return m_surfaces;
}

std::vector<float> NaviMeshUtils::GetAllSurfaceArray(float x, float y, int layerMask) {
    return GetAllSurfaceList(x, y, layerMask);
}

float NaviMeshUtils::GetUpOrDownNearSurface(float x, float y, float surface, float maxDis, int method,
                                            int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return HeightOr(SurfaceRules::Directional(Shared(n), surface, maxDis, method), NoHitHeight);
}

int NaviMeshUtils::GetSurfaceLayer(float x, float y, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return LayerOf(SurfaceRules::Highest(Shared(n)));
}

int NaviMeshUtils::GetNearSurfaceLayer(float x, float y, float height, float maxDis, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return LayerOf(SurfaceRules::Nearest(Shared(n), height, maxDis));
}

int NaviMeshUtils::GetFarSurfaceLayer(float x, float y, float height, float maxDis, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return LayerOf(SurfaceRules::Farthest(Shared(n), height, maxDis));
}

bool NaviMeshUtils::HitSurface(float x, float y, int layerMask) {
    return ProbeFast(x, y, layerMask);
}

bool NaviMeshUtils::HitNearSurface(float x, float y, float height, float maxDis, int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return SurfaceRules::AnyWithin(Shared(n), height, maxDis);
}

int NaviMeshUtils::HitAllSurfaceCount(float x, float y, int layerMask) {
    return ProbeShared(x, y, layerMask);
}

bool NaviMeshUtils::HitUpOrDownNearSurface(float x, float y, float height, float maxDis, int method,
                                           int layerMask) {
    int n = ProbeShared(x, y, layerMask);
    return SurfaceRules::AnyPasses(Shared(n), height, maxDis, method);
}

bool NaviMeshUtils::ValidNaviPosition(float x, float z, float sampleDis, float maxDistance, int layerMask,
                                      int areaMask) {
    if (!ProbeFast(x, z, layerMask)) return false;
    if (!vessa::NavMesh::SamplePosition(m_fastHits[0].point, m_shareNavHit, sampleDis, areaMask))
        return false;
    float dx = m_shareNavHit.position.x - x, dz = m_shareNavHit.position.z - z;
    return std::sqrt(dx * dx + dz * dz) <= maxDistance;
}

bool NaviMeshUtils::ValidNaviPosition3D(float x, float y, float z, float maxDistance, int areaMask) {
    m_tempV3 = Vector3(x, y, z);
    return vessa::NavMesh::SamplePosition(m_tempV3, m_shareNavHit, maxDistance, areaMask);
}

Vector3 NaviMeshUtils::SampleNearPosition(float x, float y, float z, float maxDis, int areaMask) {
    m_tempV3 = Vector3(x, y, z);
    if (!vessa::NavMesh::SamplePosition(m_tempV3, m_shareNavHit, maxDis, areaMask)) return Vector3::zero();
    return m_shareNavHit.position;
}

bool NaviMeshUtils::CheckLineWalkable(float sx, float sy, float sz, float tx, float ty, float tz,
                                      int areaMask) {
    m_tempV3 = Vector3(sx, sy, sz);
    m_temp2V3 = Vector3(tx, ty, tz);
    return !vessa::NavMesh::Raycast(m_tempV3, m_temp2V3, m_shareNavHit, areaMask);
}

int NaviMeshUtils::GetAreaBlock(float x, float y, int layerMask) {
    if (!ProbeFast(x, y, layerMask)) return 0;
    static const std::string kNone;
    vessa::Collider* c = m_fastHits[0].collider.Get();
    const std::string& name = c && c->gameObject() ? c->gameObject()->name() : kNone;
    int value = 0;
    if (!ParseDecimal(name, value))
        throw ScriptError("NaviMeshUtils.GetAreaBlock: the name '" + name +
                          "' of the hit object is not a decimal integer");
    return value;
}

std::optional<std::string> NaviMeshUtils::GetAreaBlockName(float x, float y, int layerMask) {
    if (!ProbeFast(x, y, layerMask)) return std::nullopt;
    vessa::Collider* c = m_fastHits[0].collider.Get();
    if (!c || !c->gameObject()) return std::nullopt;
    return c->gameObject()->name();
}

Vector2 NaviMeshUtils::GetScreenHitPoint(float x, float y, int layerMask, vessa::Camera* cam) {
    m_tempV2 = Vector2::zero();
    if (!cam) return m_tempV2;
    m_tempV3 = Vector3(x, y, 0.0f);
    vessa::Ray ray = cam->ScreenPointToRay(m_tempV3);
    if (Physics::RaycastNonAlloc(ray, m_fastHits, static_cast<float>(hitDistance), layerMask,
                                 QueryTriggerInteraction::UseGlobal) > 0)
        m_tempV2 = Vector2(m_fastHits[0].point.x, m_fastHits[0].point.z);
    return m_tempV2;
}

}  // namespace Game::Vek
