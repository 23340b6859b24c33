// ImageReference: the companion of a raw-image control that lets go of the picture when it is
// destroyed: the control's texture is released, then the script function set in
// onDestroyCallback (when it is set and its VM alive) is told the image's name and this
// component, and the fields are cleared. Main thread.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class ImageReference : public vessa::Behaviour {
    VESSA_OBJECT(ImageReference, vessa::Behaviour)
public:
    ImageReference() = default;
    // A copy finds its own control when it wakes and has no callback.
    ImageReference(const ImageReference& o) : Behaviour(o), imageName(o.imageName) {}

    vessa::Ref<vessa::RawImage> image;  // the raw image on this object, taken at creation
    std::string imageName;
    lua::FunctionHandle onDestroyCallback;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game::Vek
