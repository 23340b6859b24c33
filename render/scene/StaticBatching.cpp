/*
 * Checks the object list, waits one frame in a coroutine, then passes the objects to the engine's
 * batching and keeps the resulting count.
 */
#include "render/scene/StaticBatching.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/render/StaticBatchingUtility.h"

void StaticBatching::Start() {
    StartCoroutine(Batch(), "Batch");
}

vessa::Routine StaticBatching::Batch() {
    // Any entry missing (never set, or destroyed) refuses the whole list.
    if (gos.empty() || std::any_of(gos.begin(), gos.end(), [](const auto& g) { return !g; })) {
        vessa::Debug::LogError(kError);
        co_return;
    }
    co_await vessa::WaitForNextFrame();
    std::vector<vessa::GameObject*> objects;
    objects.reserve(gos.size());
    // An object can be destroyed during the wait, so such entries are dropped here.
    for (const auto& g : gos)
        if (vessa::GameObject* go = g.Get()) objects.push_back(go);
    batches_ = vessa::StaticBatchingUtility::Combine(objects, root.Get());
}
