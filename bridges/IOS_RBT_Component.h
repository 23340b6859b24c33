// IOS_RBT_Component: a component carrying byte and text assets set up with the scene. It writes one
// of its text assets to the log on request, and removes its own object (with everything on it)
// 0.1 s after it starts. Nothing in the client calls its log methods; not visible to the scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"

class IOS_RBT_Component : public vessa::Behaviour {
    VESSA_OBJECT(IOS_RBT_Component, vessa::Behaviour)
public:
    IOS_RBT_Component() = default;
    IOS_RBT_Component(const IOS_RBT_Component&) = default;

    std::vector<std::uint8_t> bytesAssets;  // carried; nothing reads it
    std::vector<vessa::Ref<vessa::TextAsset>> textAssets;

    // Each writes the text of textAssets[0], [1] or [2] as an information line; nothing when the
    // list is too short or holds none there.
    void PrintLogMethod_0();
    void PrintLogMethod_1();
    void PrintLogMethod_2();

    void Start() override;

private:
    void PrintText(size_t index) const;
};
