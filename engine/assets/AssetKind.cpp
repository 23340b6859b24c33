#include "engine/assets/AssetKind.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"

namespace vessa {

namespace {
struct KindInfo {
    AssetKind kind;
    std::string_view name;
    const TypeInfo& (*type)();
};
const KindInfo kKinds[] = {
    {AssetKind::Text, "text", &TextAsset::StaticType},
    {AssetKind::Texture, "texture", &Texture2D::StaticType},
    {AssetKind::Template, "template", &GameObjectTemplate::StaticType},
    {AssetKind::Material, "material", &Material::StaticType},
    {AssetKind::Shader, "shader", &Shader::StaticType},
    {AssetKind::Sprite, "sprite", &Sprite::StaticType},
    {AssetKind::AudioClip, "audio", &AudioClip::StaticType},
    {AssetKind::AnimationClip, "animation", &AnimationClip::StaticType},
    {AssetKind::ShaderVariants, "variants", &ShaderVariantCollection::StaticType},
    {AssetKind::Mesh, "mesh", &Mesh::StaticType},
    {AssetKind::Texture3D, "texture3d", &Texture3D::StaticType},
    {AssetKind::AnimatorController, "controller", &AnimatorController::StaticType},
};
}  // namespace

std::string_view AssetKinds::Name(AssetKind kind) {
    for (auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "unknown";
}

std::optional<AssetKind> AssetKinds::FromName(std::string_view name) {
    for (auto& k : kKinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

const TypeInfo& AssetKinds::TypeOf(AssetKind kind) {
    for (auto& k : kKinds)
        if (k.kind == kind) return k.type();
    return Object::StaticType();
}

}  // namespace vessa
