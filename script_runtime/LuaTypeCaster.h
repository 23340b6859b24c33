// Narrows an engine object a script holds to one kind, or gives null: null for a null or destroyed
// object, the object itself when it is of exactly that kind (texture, text asset and material also
// accept kinds derived from them, and so does the animator controller), else null. An object
// template counts as a scene object, since a bundle's scene objects load as templates.
#pragma once

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"
#include "engine/core/Object.h"

namespace Game::Vek {

class LuaTypeCaster {
public:
    // A GameObject or a GameObjectTemplate.
    static vessa::Object* CastToGameObject(vessa::Object* obj);
    static vessa::Sprite* CastToSprite(vessa::Object* obj);
    static vessa::Texture* CastToTexture(vessa::Object* obj);
    static vessa::Texture2D* CastToTexture2D(vessa::Object* obj);
    static vessa::Texture3D* CastToTexture3D(vessa::Object* obj);
    static vessa::TextAsset* CastToTextAsset(vessa::Object* obj);
    static vessa::Material* CastToMaterial(vessa::Object* obj);
    static vessa::Mesh* CastToMesh(vessa::Object* obj);
    static vessa::AnimationClip* CastToAnimationClip(vessa::Object* obj);
    static vessa::AudioClip* CastToAudioClip(vessa::Object* obj);
    static vessa::AnimatorController* CastToAnimatorController(vessa::Object* obj);
};

}  // namespace Game::Vek
