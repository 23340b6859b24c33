// Materials, shaders, sprites, audio and animation clips, meshes, 3D textures and animator
// controllers as declared data in bundles, with their
// references to other assets of the same bundle.
#include <gtest/gtest.h>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture3D.h"
#include "engine/assets/WavReader.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

using test::Bytes;

const char* kShader = R"({"name": "UI/Default", "renderQueue": 3000, "tags": {"Queue": "Transparent"},
  "keywords": ["UI_CLIP_RECT"],
  "properties": [{"name": "_Color", "type": "Color", "default": [1, 1, 1, 1], "description": "Tint"},
                 {"name": "_Cutoff", "type": "Range", "range": [0, 1], "default": 0.5},
                 {"name": "_MainTex", "type": "Texture", "default": "white"}],
  "passes": [{"name": "DEFAULT", "tags": {"LightMode": "Always"}}]})";
const char* kMaterial = R"({"shader": "UI/Default", "renderQueue": -1, "floats": {"_Stencil": 2},
  "colors": {"_Color": [1, 0, 0]}, "vectors": {"_ClipRect": [0, 0, 10, 20]},
  "textures": {"_MainTex": "atlas"}, "keywords": ["GRAY_ON"]})";
const char* kSprite = R"({"texture": "atlas", "rect": [1, 0, 2, 2], "pivot": [0, 1], "border": [1, 1, 0, 0],
  "pixelsPerUnit": 50})";
const char* kClip = R"({"frameRate": 30, "wrapMode": "Loop", "curves": [
  {"path": "Arm", "type": "Transform", "property": "localPosition.x",
   "keys": [[0, 0], [0.5, 1, 0, 0], [2, 0]]}]})";

const char* kMesh =
    R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 2]], "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
  "submeshes": [[0, 1, 2], [1, 3, 2]]})";

const char* kVolume = R"({"width": 2, "height": 2, "depth": 2, "format": "RGB24", "wrapMode": "Clamp",
  "colors": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0], [0, 0, 1], [1, 0, 1], [0, 1, 1], [1, 1, 1]]})";
const char* kController =
    R"({"parameters": [{"name": "speed", "default": 1.5}, {"name": "jump", "type": "Trigger"},
    {"name": "combo", "type": "Int", "default": 2}],
  "layers": [{"name": "Base", "defaultState": "Run", "states": [
      {"name": "Idle", "clip": "wave"}, {"name": "Run", "clip": "wave", "speed": 2, "tag": "move"}]},
    {"name": "Upper", "states": [{"name": "Empty"}]}]})";

class DeclaredAssetsTest : public test::AssetTest {
protected:
    AssetBundle* Bundle() {
        std::vector<int16_t> samples;
        for (int i = 0; i < 800; ++i) samples.push_back(int16_t(i % 2 ? -16384 : 16384));
        return AssetBundle::LoadFromMemory(BundleWriter::Write(
            {{"shaders/UIDefault", AssetKind::Shader, Bytes(kShader)},
             {"atlas", AssetKind::Texture, test::MakePng(4, 2, std::vector<uint8_t>(32, 255))},
             {"mat/Button", AssetKind::Material, Bytes(kMaterial)},
             {"icons/ok", AssetKind::Sprite, Bytes(kSprite)},
             {"sfx/click", AssetKind::AudioClip, test::MakeWav16(2, 8000, samples)},
             {"anim/wave", AssetKind::AnimationClip, Bytes(kClip)},
             {"meshes/tile", AssetKind::Mesh, Bytes(kMesh)},
             {"luts/grade", AssetKind::Texture3D, Bytes(kVolume)},
             {"anim/hero", AssetKind::AnimatorController, Bytes(kController)}},
            BundleCompression::LZ4));
    }
};

// Guards against a shader losing declared data the render components read.
TEST_F(DeclaredAssetsTest, ShaderDeclarations) {
    AssetBundle* b = Bundle();
    auto* s = b->LoadAsset<Shader>("UIDefault");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "UI/Default");
    EXPECT_EQ(Shader::Find("UI/Default"), s);
    EXPECT_EQ(s->renderQueue, 3000);
    EXPECT_EQ(s->GetTag("Queue"), "Transparent");
    EXPECT_EQ(s->keywords, std::vector<std::string>{"UI_CLIP_RECT"});
    ASSERT_EQ(s->properties.size(), 3u);
    EXPECT_EQ(s->FindProperty("_Cutoff")->type, ShaderPropertyType::Range);
    EXPECT_FLOAT_EQ(s->FindProperty("_Cutoff")->rangeMax, 1);
    EXPECT_EQ(s->FindProperty("_MainTex")->defaultTexture, "white");
    EXPECT_EQ(s->FindPassTagValue(0, "LightMode"), "Always");
    EXPECT_EQ(s->FindPassTagValue(3, "LightMode"), "");
    b->Unload(true);
    EXPECT_EQ(Shader::Find("UI/Default"), nullptr);
}

// Guards against a material not linking its shader and texture from the same bundle, or losing
// properties, keywords or the shader's defaults.
TEST_F(DeclaredAssetsTest, MaterialLinksShaderAndTexture) {
    AssetBundle* b = Bundle();
    auto* m = b->LoadAsset<Material>("Button");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), b->LoadAsset<Shader>("UIDefault"));
    EXPECT_EQ(m->shaderName(), "UI/Default");
    EXPECT_EQ(m->GetTexture("_MainTex"), b->LoadAsset<Texture2D>("atlas"));
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_TRUE(m->GetColor("_Color").Equals(Color(1, 0, 0, 1)));
    EXPECT_FLOAT_EQ(m->GetFloat("_Stencil"), 2);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f) << "shader default not used";
    EXPECT_EQ(m->GetVector("_ClipRect"), Vector4(0, 0, 10, 20));
    EXPECT_TRUE(m->IsKeywordEnabled("GRAY_ON"));
    EXPECT_TRUE(m->HasProperty("_Cutoff"));
    EXPECT_FALSE(m->HasProperty("_Nope"));
    Material copy(*m);
    copy.DisableKeyword("GRAY_ON");
    EXPECT_TRUE(m->IsKeywordEnabled("GRAY_ON"));
}

// Guards against a sprite losing its texture, rect, pivot or border.
TEST_F(DeclaredAssetsTest, SpriteReferencesItsTexture) {
    AssetBundle* b = Bundle();
    auto* s = b->LoadAsset<Sprite>("ok");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture(), b->LoadAsset<Texture2D>("atlas"));
    EXPECT_FLOAT_EQ(s->rect().x, 1);
    EXPECT_FLOAT_EQ(s->rect().width, 2);
    EXPECT_EQ(s->pivot(), Vector2(0, 2));
    EXPECT_EQ(s->border(), Vector4(1, 1, 0, 0));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 50);
}

// Guards against audio data being read with the wrong layout (channels, rate, scale).
TEST_F(DeclaredAssetsTest, AudioClipFromWav) {
    auto* c = Bundle()->LoadAsset<AudioClip>("click");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 8000);
    EXPECT_EQ(c->samples(), 400);
    EXPECT_FLOAT_EQ(c->length(), 0.05f);
    std::vector<float> two(2);
    ASSERT_TRUE(c->GetData(two, 0));
    EXPECT_FLOAT_EQ(two[0], 0.5f);
    EXPECT_FLOAT_EQ(two[1], -0.5f);
    EXPECT_FALSE(c->GetData(two, 401));
    // A damaged WAV is refused, not read past its end.
    auto wav = test::MakeWav16(1, 8000, {1, 2, 3});
    wav[40] = 0xFF;  // data chunk length far beyond the file
    EXPECT_FALSE(WavReader::Read(wav));
}

// Guards against clip curves or timing being dropped.
TEST_F(DeclaredAssetsTest, AnimationClipCurves) {
    auto* clip = Bundle()->LoadAsset<AnimationClip>("wave");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->frameRate(), 30);
    EXPECT_TRUE(clip->isLooping());
    EXPECT_FLOAT_EQ(clip->length(), 2);
    ASSERT_EQ(clip->curves().size(), 1u);
    const auto& c = clip->curves()[0];
    EXPECT_EQ(c.path, "Arm");
    EXPECT_EQ(c.propertyName, "localPosition.x");
    EXPECT_FLOAT_EQ(c.curve.Evaluate(0.5f), 1);
}

// Guards against a mesh asset losing sub-meshes, uvs or its bounds, or loading as another class.
TEST_F(DeclaredAssetsTest, MeshFromBundle) {
    auto* mesh = Bundle()->LoadAsset<Mesh>("tile");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->uv().size(), 4u);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(mesh->bounds().max(), Vector3(1, 1, 2));
}

// Guards against a 3D texture losing its size, voxel order or sampling settings.
TEST_F(DeclaredAssetsTest, Texture3DFromBundle) {
    auto* t = Bundle()->LoadAsset<Texture3D>("grade");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "grade");
    EXPECT_EQ(t->width() * 100 + t->height() * 10 + t->depth(), 222);
    EXPECT_EQ(t->format(), TextureFormat::RGB24);
    EXPECT_EQ(t->wrapMode(), TextureWrapMode::Clamp);
    // x fastest, then y, then z.
    EXPECT_EQ(t->GetPixel32(1, 0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(t->GetPixel32(0, 1, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(t->GetPixel32(0, 0, 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(t->GetPixel32(9, 9, 9), Color32(255, 255, 255, 255));  // clamped
    // A size asked from code is bounded: sides to kMaxSide, the depth cut to the voxel budget.
    auto* big = Object::New<Texture3D>(100000, Texture3D::kMaxSide, Texture3D::kMaxSide);
    EXPECT_EQ(big->width(), Texture3D::kMaxSide);
    EXPECT_LE(size_t(big->width()) * big->height() * big->depth(), Texture3D::kMaxVoxels);
}

// Guards against a controller losing parameters, layers, states or its links to the bundle's clips.
TEST_F(DeclaredAssetsTest, AnimatorControllerFromBundle) {
    AssetBundle* b = Bundle();
    auto* c = b->LoadAsset<AnimatorController>("hero");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->parameters().size(), 3u);
    EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 1.5f);
    EXPECT_EQ(c->parameters()[1].type, AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(c->parameters()[2].defaultInt, 2);
    ASSERT_EQ(c->layers().size(), 2u);
    const auto& base = c->layers()[0];
    EXPECT_EQ(base.defaultState, "Run");
    EXPECT_FLOAT_EQ(base.defaultWeight, 1);
    EXPECT_FLOAT_EQ(c->layers()[1].defaultWeight, 0);
    ASSERT_EQ(base.states.size(), 2u);
    EXPECT_FLOAT_EQ(base.states[1].speed, 2);
    EXPECT_EQ(base.states[1].tag, "move");
    auto* wave = b->LoadAsset<AnimationClip>("wave");
    EXPECT_EQ(base.states[0].clip.Get(), wave);
    EXPECT_EQ(c->animationClips(), std::vector<AnimationClip*>{wave});  // each clip once
    Ref<AnimatorController> handle(c);
    b->Unload(true);
    EXPECT_FALSE(handle);
}

// Guards against malformed declarations producing half-filled assets.
TEST_F(DeclaredAssetsTest, BadDeclarationsGiveNone) {
    struct Case {
        AssetKind kind;
        const char* json;
    } cases[] = {
        {AssetKind::Shader, "[1]"},
        {AssetKind::Shader, R"({"properties": [{"name": "_X", "type": "Quaternion"}]})"},
        {AssetKind::Material, R"({"colors": {"_Color": "red"}})"},
        {AssetKind::Sprite, R"({"rect": [0, 0, 1, 1]})"},
        {AssetKind::Sprite, R"({"texture": "no-such-texture"})"},
        {AssetKind::AnimationClip, R"({"wrapMode": "Sometimes"})"},
        {AssetKind::AnimationClip, R"({"curves": [{"keys": [[0, 1]]}]})"},
        {AssetKind::AudioClip, "RIFF....WAVE"},
        {AssetKind::Mesh, R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})"},
        {AssetKind::Mesh, R"({"vertices": [[0, 0]]})"},
        {AssetKind::Texture3D, R"({"width": 2, "height": 2})"},
        {AssetKind::Texture3D, R"({"width": 0, "height": 1, "depth": 1})"},
        {AssetKind::Texture3D, R"({"width": 2048, "height": 2048, "depth": 8})"},
        {AssetKind::Texture3D, R"({"width": 2, "height": 1, "depth": 1, "colors": [[1, 1, 1]]})"},
        {AssetKind::Texture3D, R"({"width": 1, "height": 1, "depth": 1, "format": "BC7"})"},
        {AssetKind::AnimatorController,
         R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "gone"}]}]})"},
        {AssetKind::AnimatorController,
         R"({"layers": [{"name": "Base", "defaultState": "B", "states": []}]})"},
        {AssetKind::AnimatorController, R"({"parameters": [{"name": "p", "type": "Vector"}]})"},
        {AssetKind::AnimatorController, R"({"parameters": [{"type": "Bool"}]})"},
    };
    std::vector<BundleSource> src;
    for (size_t i = 0; i < std::size(cases); ++i)
        src.push_back({"bad" + std::to_string(i), cases[i].kind, Bytes(cases[i].json)});
    AssetBundle* b = AssetBundle::LoadFromMemory(BundleWriter::Write(src, BundleCompression::Uncompressed));
    test::LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(b->LoadAsset("bad" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(log.errors.size(), std::size(cases));
}

}  // namespace
}  // namespace vessa
