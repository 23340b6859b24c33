// Combines a listed set of scene objects into static batches under `root`, one frame after the scene
// starts it (the engine's static batching, recorded). A missing or empty list, or a missing entry,
// is reported with one error line and nothing is batched. CustomBatching is a marker no run-time
// code reads.
#pragma once

#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class StaticBatching : public vessa::Behaviour {
    VESSA_OBJECT(StaticBatching, vessa::Behaviour)
public:
    static constexpr const char* kError = "该场景要重新合批";

    StaticBatching() = default;
    StaticBatching(const StaticBatching& o)
        : Behaviour(o),
          mat(o.mat),
          combineCount(o.combineCount),
          vertexCount(o.vertexCount),
          triglesCount(o.triglesCount),
          root(o.root),
          gos(o.gos) {}

    // Authoring records; not read at run time.
    vessa::Ref<vessa::Material> mat;
    int combineCount = 0, vertexCount = 0, triglesCount = 0;

    vessa::Ref<vessa::GameObject> root;
    std::vector<vessa::Ref<vessa::GameObject>> gos;

    // How many batches the run made (0 before it ran or when it refused).
    int batches() const { return batches_; }

protected:
    void Start() override;

private:
    vessa::Routine Batch();
    int batches_ = 0;
};

class CustomBatching : public vessa::Behaviour {
    VESSA_OBJECT(CustomBatching, vessa::Behaviour)
public:
    CustomBatching() = default;
    CustomBatching(const CustomBatching&) = default;

    bool isStaticBatch = true;
};
