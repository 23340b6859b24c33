#include "engine/assets/AssetDecoder.h"

#include <string_view>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateJson.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"
#include "engine/assets/WavReader.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
std::string_view AsText(std::span<const uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Creates a T, fills it with `read`; on failure destroys it again.
template <class T, class F>
Object* Fill(const std::string& name, std::string& error, F&& read) {
    T* obj = Object::New<T>();
    obj->set_name(name);
    if (read(*obj)) return obj;
    Object::DestroyImmediate(obj);
    return nullptr;
}
}  // namespace

std::string AssetDecoder::ShortName(const std::string& assetName) {
    auto slash = assetName.find_last_of('/');
    return slash == std::string::npos ? assetName : assetName.substr(slash + 1);
}

Object* AssetDecoder::Decode(AssetKind kind, const std::string& assetName, std::span<const uint8_t> data,
                             const DeclaredAssetReader::Resolver& resolve) {
    std::string name = ShortName(assetName);
    std::string error;
    RenderLedger::MakerScope maker("AssetBundle");
    Object* out = nullptr;
    switch (kind) {
        case AssetKind::Text:
            out = Object::New<TextAsset>(name, data);
            break;
        case AssetKind::Texture:
            out = Fill<Texture2D>(name, error, [&](Texture2D& t) {
                if (t.LoadImage(data)) return true;
                error = "not a PNG or JPEG image";
                return false;
            });
            break;
        case AssetKind::Template: {
            auto root = TemplateJson::Parse(AsText(data), &error);
            if (root) {
                auto* t = GameObjectTemplate::Create(std::move(*root));
                t->set_name(name);
                out = t;
            }
            break;
        }
        case AssetKind::Material:
            out = Fill<Material>(name, error, [&](Material& m) {
                return DeclaredAssetReader::ReadMaterial(AsText(data), m, resolve, &error);
            });
            break;
        case AssetKind::Shader:
            // A shader is known by its declared name; the table name is the fallback.
            out = Fill<Shader>(name, error, [&](Shader& s) {
                return DeclaredAssetReader::ReadShader(AsText(data), s, &error);
            });
            break;
        case AssetKind::Sprite:
            out = Fill<Sprite>(name, error, [&](Sprite& s) {
                return DeclaredAssetReader::ReadSprite(AsText(data), s, resolve, &error);
            });
            break;
        case AssetKind::AudioClip:
            out = Fill<AudioClip>(name, error, [&](AudioClip& c) {
                auto wav = WavReader::Read(data);
                if (!wav) {
                    error = "not a readable WAV file";
                    return false;
                }
                c.Reset(wav->channels, wav->frequency, std::move(wav->samples));
                return true;
            });
            break;
        case AssetKind::ShaderVariants:
            out = Fill<ShaderVariantCollection>(name, error, [&](ShaderVariantCollection& c) {
                return DeclaredAssetReader::ReadShaderVariants(AsText(data), c, &error);
            });
            break;
        case AssetKind::Mesh:
            out = Fill<Mesh>(name, error,
                             [&](Mesh& m) { return DeclaredAssetReader::ReadMesh(AsText(data), m, &error); });
            break;
        case AssetKind::Texture3D:
            out = Fill<Texture3D>(name, error, [&](Texture3D& t) {
                return DeclaredAssetReader::ReadTexture3D(AsText(data), t, &error);
            });
            break;
        case AssetKind::AnimatorController:
            out = Fill<AnimatorController>(name, error, [&](AnimatorController& c) {
                return DeclaredAssetReader::ReadAnimatorController(AsText(data), c, resolve, &error);
            });
            break;
        case AssetKind::AnimationClip:
            out = Fill<AnimationClip>(name, error, [&](AnimationClip& c) {
                return DeclaredAssetReader::ReadAnimationClip(AsText(data), c, &error);
            });
            break;
    }
    if (!out)
        Debug::LogError("Asset '" + assetName + "' (" + std::string(AssetKinds::Name(kind)) +
                        ") cannot be loaded: " + error);
    return out;
}

}  // namespace vessa
