#include "script_api/spatial/SurfaceRules.h"

#include <cmath>

namespace Game::Vek {

namespace {
float Height(const vessa::RaycastHit& h) {
    return h.point.y;
}
}  // namespace

int SurfaceRules::Highest(Hits hits) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i)
        if (best < 0 || Height(hits[i]) > Height(hits[best])) best = i;
    return best;
}

int SurfaceRules::Nearest(Hits hits, float surface, float maxDis) {
    int best = -1;
    float bestDis = 0;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        float d = std::abs(Height(hits[i]) - surface);
        if (best < 0 || d < bestDis) {
            best = i;
            bestDis = d;
        }
    }
    return best >= 0 && bestDis <= maxDis ? best : -1;
}

int SurfaceRules::Farthest(Hits hits, float surface, float maxDis) {
    int best = -1;
    float bestDis = 0;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        float d = std::abs(Height(hits[i]) - surface);
        if (!(d <= maxDis)) continue;
        if (best < 0 || d > bestDis) {
            best = i;
            bestDis = d;
        }
    }
    return best;
}

int SurfaceRules::Directional(Hits hits, float surface, float maxDis, int method) {
    int best = -1;
    float bestDis = 0;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        float y = Height(hits[i]);
        if (!PassesMode(y, surface, maxDis, method)) continue;
        float d = std::abs(y - surface);
        if (best < 0 || d < bestDis) {
            best = i;
            bestDis = d;
        }
        if (y == surface) break;  // nothing can be nearer
    }
    return best;
}

bool SurfaceRules::AnyWithin(Hits hits, float h, float maxDis) {
    for (const auto& hit : hits)
        if (std::abs(Height(hit) - h) <= maxDis) return true;
    return false;
}

bool SurfaceRules::AnyPasses(Hits hits, float h, float maxDis, int method) {
    for (const auto& hit : hits)
        if (PassesMode(Height(hit), h, maxDis, method)) return true;
    return false;
}

bool SurfaceRules::PassesMode(float y, float h, float maxDis, int method) {
    bool near = std::abs(y - h) <= maxDis;
    switch (method) {
        case 1:
            return y < h && near;
        case 2:
            return y <= h && near;
        case 3:
            return y > h && near;
        case 4:
            return y >= h && near;
        case 5:
            return y == h;
        default:
            return false;
    }
}

}  // namespace Game::Vek
