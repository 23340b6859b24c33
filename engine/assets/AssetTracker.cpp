#include "engine/assets/AssetTracker.h"

#include <vector>

#include "engine/core/Object.h"

namespace vessa {

namespace {
std::vector<int>& Ids() {
    static std::vector<int> ids;
    return ids;
}
void Prune() {
    std::erase_if(Ids(), [](int id) { return Object::FindByInstanceID(id) == nullptr; });
}
}  // namespace

void AssetTracker::Track(Object* asset) {
    if (!asset) return;
    auto& ids = Ids();
    if (ids.size() >= 1024 && (ids.size() & (ids.size() - 1)) == 0) Prune();
    ids.push_back(asset->GetInstanceID());
}

int AssetTracker::DestroyUnused() {
    int total = 0;
    for (;;) {
        int freed = 0;
        auto ids = Ids();
        for (int id : ids) {
            Object* o = Object::FindByInstanceID(id);
            // The object's own count is the 1; anything above is a Ref somewhere.
            if (o && !o->IsDestroyPending() && o->life()->refs <= 1) {
                Object::DestroyImmediate(o);
                ++freed;
            }
        }
        Prune();
        total += freed;
        if (freed == 0) return total;
    }
}

int AssetTracker::TrackedCount() {
    Prune();
    return int(Ids().size());
}

}  // namespace vessa
