#include "script_runtime/LuaTypeCaster.h"

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/GameObject.h"

namespace Game::Vek {

namespace {

bool Live(vessa::Object* o) {
    return o && !o->IsDestroyed();
}

template <class T>
T* Exactly(vessa::Object* o) {
    return Live(o) && &o->GetType() == &T::StaticType() ? static_cast<T*>(o) : nullptr;
}

template <class T>
T* KindOf(vessa::Object* o) {
    return Live(o) && o->Is<T>() ? static_cast<T*>(o) : nullptr;
}

}  // namespace

vessa::Object* LuaTypeCaster::CastToGameObject(vessa::Object* o) {
    if (auto* go = Exactly<vessa::GameObject>(o)) return go;
    return Exactly<vessa::GameObjectTemplate>(o);
}
vessa::Sprite* LuaTypeCaster::CastToSprite(vessa::Object* o) {
    return Exactly<vessa::Sprite>(o);
}
vessa::Texture* LuaTypeCaster::CastToTexture(vessa::Object* o) {
    return KindOf<vessa::Texture>(o);
}
vessa::Texture2D* LuaTypeCaster::CastToTexture2D(vessa::Object* o) {
    return Exactly<vessa::Texture2D>(o);
}
vessa::Texture3D* LuaTypeCaster::CastToTexture3D(vessa::Object* o) {
    return Exactly<vessa::Texture3D>(o);
}
vessa::TextAsset* LuaTypeCaster::CastToTextAsset(vessa::Object* o) {
    return KindOf<vessa::TextAsset>(o);
}
vessa::Material* LuaTypeCaster::CastToMaterial(vessa::Object* o) {
    return KindOf<vessa::Material>(o);
}
vessa::Mesh* LuaTypeCaster::CastToMesh(vessa::Object* o) {
    return Exactly<vessa::Mesh>(o);
}
vessa::AnimationClip* LuaTypeCaster::CastToAnimationClip(vessa::Object* o) {
    return Exactly<vessa::AnimationClip>(o);
}
vessa::AudioClip* LuaTypeCaster::CastToAudioClip(vessa::Object* o) {
    return Exactly<vessa::AudioClip>(o);
}
vessa::AnimatorController* LuaTypeCaster::CastToAnimatorController(vessa::Object* o) {
    return KindOf<vessa::AnimatorController>(o);
}

}  // namespace Game::Vek
