#include "script_runtime/LuaLoadAssetHelper.h"

namespace Game::Vek {

namespace {

using vessa::AssetBundle;

bool Live(AssetBundle* b) {
    return b && !b->IsDestroyed();
}

template <class T>
T* One(AssetBundle* b, std::string_view name) {
    return Live(b) ? b->LoadAsset<T>(name) : nullptr;
}

template <class T>
LuaLoadAssetHelper::List<T> All(AssetBundle* b) {
    if (!Live(b)) return std::nullopt;
    return b->LoadAllAssets<T>();
}

}  // namespace

using H = LuaLoadAssetHelper;

vessa::Object* H::LoadBundleObject(Bundle b, Name n) {
    return One<vessa::Object>(b, n);
}
H::List<vessa::Object> H::LoadBundleObjects(Bundle b) {
    return All<vessa::Object>(b);
}
vessa::GameObjectTemplate* H::LoadBundleGameObject(Bundle b, Name n) {
    return One<vessa::GameObjectTemplate>(b, n);
}
H::List<vessa::GameObjectTemplate> H::LoadBundleGameObjects(Bundle b) {
    return All<vessa::GameObjectTemplate>(b);
}
vessa::Sprite* H::LoadBundleSprite(Bundle b, Name n) {
    return One<vessa::Sprite>(b, n);
}
H::List<vessa::Sprite> H::LoadBundleSprites(Bundle b) {
    return All<vessa::Sprite>(b);
}
vessa::TextAsset* H::LoadBundleTextAsset(Bundle b, Name n) {
    return One<vessa::TextAsset>(b, n);
}
H::List<vessa::TextAsset> H::LoadBundleTextAssets(Bundle b) {
    return All<vessa::TextAsset>(b);
}
vessa::Texture* H::LoadBundleTexture(Bundle b, Name n) {
    return One<vessa::Texture>(b, n);
}
H::List<vessa::Texture> H::LoadBundleTextures(Bundle b) {
    return All<vessa::Texture>(b);
}
vessa::Texture2D* H::LoadBundleTexture2D(Bundle b, Name n) {
    return One<vessa::Texture2D>(b, n);
}
H::List<vessa::Texture2D> H::LoadBundleTexture2Ds(Bundle b) {
    return All<vessa::Texture2D>(b);
}
vessa::Texture3D* H::LoadBundleTexture3D(Bundle b, Name n) {
    return One<vessa::Texture3D>(b, n);
}
H::List<vessa::Texture3D> H::LoadBundleTexture3Ds(Bundle b) {
    return All<vessa::Texture3D>(b);
}
vessa::Material* H::LoadBundleMaterial(Bundle b, Name n) {
    return One<vessa::Material>(b, n);
}
H::List<vessa::Material> H::LoadBundleMaterials(Bundle b) {
    return All<vessa::Material>(b);
}
vessa::Mesh* H::LoadBundleMesh(Bundle b, Name n) {
    return One<vessa::Mesh>(b, n);
}
H::List<vessa::Mesh> H::LoadBundleMeshs(Bundle b) {
    return All<vessa::Mesh>(b);
}
vessa::AudioClip* H::LoadBundleAudioClip(Bundle b, Name n) {
    return One<vessa::AudioClip>(b, n);
}
H::List<vessa::AudioClip> H::LoadBundleAudioClips(Bundle b) {
    return All<vessa::AudioClip>(b);
}
vessa::AnimationClip* H::LoadBundleAnimationClip(Bundle b, Name n) {
    return One<vessa::AnimationClip>(b, n);
}
H::List<vessa::AnimationClip> H::LoadBundleAnimationClips(Bundle b) {
    return All<vessa::AnimationClip>(b);
}
vessa::AnimatorController* H::LoadBundleAnimatorController(Bundle b, Name n) {
    return One<vessa::AnimatorController>(b, n);
}
H::List<vessa::AnimatorController> H::LoadBundleAnimatorControllers(Bundle b) {
    return All<vessa::AnimatorController>(b);
}

}  // namespace Game::Vek
