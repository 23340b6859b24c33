// Typed loads from an asset bundle for the scripts: one named asset of a kind, or every asset of a
// kind. A null or destroyed bundle gives null in every operation (for the lists too, never an empty
// list). Main thread only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"

namespace Game::Vek {

class LuaLoadAssetHelper {
public:
    template <class T>
    using List = std::optional<std::vector<T*>>;
    using Bundle = vessa::AssetBundle*;
    using Name = std::string_view;

    static vessa::Object* LoadBundleObject(Bundle bundle, Name name);
    static List<vessa::Object> LoadBundleObjects(Bundle bundle);
    static vessa::GameObjectTemplate* LoadBundleGameObject(Bundle bundle, Name name);
    static List<vessa::GameObjectTemplate> LoadBundleGameObjects(Bundle bundle);
    static vessa::Sprite* LoadBundleSprite(Bundle bundle, Name name);
    static List<vessa::Sprite> LoadBundleSprites(Bundle bundle);
    static vessa::TextAsset* LoadBundleTextAsset(Bundle bundle, Name name);
    static List<vessa::TextAsset> LoadBundleTextAssets(Bundle bundle);
    static vessa::Texture* LoadBundleTexture(Bundle bundle, Name name);
    static List<vessa::Texture> LoadBundleTextures(Bundle bundle);
    static vessa::Texture2D* LoadBundleTexture2D(Bundle bundle, Name name);
    static List<vessa::Texture2D> LoadBundleTexture2Ds(Bundle bundle);
    static vessa::Texture3D* LoadBundleTexture3D(Bundle bundle, Name name);
    static List<vessa::Texture3D> LoadBundleTexture3Ds(Bundle bundle);
    static vessa::Material* LoadBundleMaterial(Bundle bundle, Name name);
    static List<vessa::Material> LoadBundleMaterials(Bundle bundle);
    static vessa::Mesh* LoadBundleMesh(Bundle bundle, Name name);
    static List<vessa::Mesh> LoadBundleMeshs(Bundle bundle);
    static vessa::AudioClip* LoadBundleAudioClip(Bundle bundle, Name name);
    static List<vessa::AudioClip> LoadBundleAudioClips(Bundle bundle);
    static vessa::AnimationClip* LoadBundleAnimationClip(Bundle bundle, Name name);
    static List<vessa::AnimationClip> LoadBundleAnimationClips(Bundle bundle);
    static vessa::AnimatorController* LoadBundleAnimatorController(Bundle bundle, Name name);
    static List<vessa::AnimatorController> LoadBundleAnimatorControllers(Bundle bundle);
};

}  // namespace Game::Vek
