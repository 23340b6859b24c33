#include "script_api/components/ImageReference.h"

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"

namespace Game::Vek {

void ImageReference::Awake() {
    image = gameObject()->GetComponent<vessa::RawImage>();
}

void ImageReference::OnDestroy() {
    if (vessa::RawImage* raw = image.Get()) raw->set_texture(nullptr);
    lua::FunctionHandle callback = onDestroyCallback;  // the script may reset the field meanwhile
    if (!callback.IsEmpty() && callback.IsAlive()) callback.Call(imageName, this);
    imageName.clear();
    onDestroyCallback = {};
    image = nullptr;
}

}  // namespace Game::Vek
