// LuaLoadAssetHelper and LuaTypeCaster through the scripts, on a bundle holding one asset of each
// kind, and the small global classes.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstring>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture3D.h"
#include "engine/render/RenderTexture.h"
#include "script_runtime/LuaTypeCaster.h"
#include "tests/script_runtime/RuntimeTestSupport.h"

namespace {

using Game::Vek::LuaTypeCaster;
using runtimetest::Bytes;
using vessa::AssetKind;

std::vector<uint8_t> Png2x2() {
    std::vector<uint8_t> out;
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, 2, 2, 4, pixels, 8);
    return out;
}

// 16-bit mono PCM, four samples.
std::vector<uint8_t> Wav() {
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
    };
    std::vector<uint8_t> v;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(v, 36 + 8);
    tag("WAVE");
    tag("fmt ");
    u32(v, 16);
    u16(v, 1);
    u16(v, 1);
    u32(v, 8000);
    u32(v, 16000);
    u16(v, 2);
    u16(v, 16);
    tag("data");
    u32(v, 8);
    for (int16_t s : {0, 1000, -1000, 0}) u16(v, static_cast<uint16_t>(s));
    return v;
}

class AssetHelpersTest : public runtimetest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        NewState().Start();
        lua::Registry(*state).Function(
            "TypeName", [](vessa::Object* o) -> std::string { return o ? o->GetType().name : "nil"; });
        bundle = runtimetest::MakeBundle({
            {"art/atlas", AssetKind::Texture, Png2x2()},
            {"ui/icon", AssetKind::Sprite, Bytes(R"({"texture": "atlas", "rect": [0, 0, 1, 1]})")},
            {"docs/notes", AssetKind::Text, Bytes("hello")},
            {"mat/plain", AssetKind::Material, Bytes(R"({"renderQueue": 2000})")},
            {"prefabs/Prefab", AssetKind::Template, Bytes(R"({"name": "Prefab"})")},
            {"sfx/click", AssetKind::AudioClip, Wav()},
            {"anim/wave", AssetKind::AnimationClip, Bytes(R"({"frameRate": 30})")},
            {"meshes/tile", AssetKind::Mesh, Bytes(R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]})")},
            {"luts/grade", AssetKind::Texture3D,
             Bytes(
                 R"({"width": 2, "height": 1, "depth": 2, "colors": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 1, 1, 0.5]]})")},
            {"anim/hero", AssetKind::AnimatorController,
             Bytes(R"({"parameters": [{"name": "speed"}], "layers": [{"name": "Base", "states": [
                   {"name": "Wave", "clip": "wave"}, {"name": "Idle"}]}]})")},
        });
        ASSERT_NE(bundle, nullptr);
        state->SetGlobal("bundle", bundle);
    }
    vessa::AssetBundle* bundle = nullptr;
};

// Guards that each load gives the asset of its kind by name (or nil for another kind), and each list
// load every asset of its kind.
TEST_F(AssetHelpersTest, LoadsByKind) {
    const std::pair<const char*, const char*> one[] = {
        {"LoadBundleObject('atlas')", "Texture2D"},
        {"LoadBundleGameObject('Prefab')", "GameObjectTemplate"},
        {"LoadBundleGameObject('atlas')", "nil"},
        {"LoadBundleSprite('icon')", "Sprite"},
        {"LoadBundleTextAsset('notes')", "TextAsset"},
        {"LoadBundleTextAsset('missing')", "nil"},
        {"LoadBundleTexture('atlas')", "Texture2D"},
        {"LoadBundleTexture2D('atlas')", "Texture2D"},
        {"LoadBundleTexture3D('atlas')", "nil"},
        {"LoadBundleTexture3D('grade')", "Texture3D"},
        {"LoadBundleTexture('grade')", "Texture3D"},
        {"LoadBundleMaterial('plain')", "Material"},
        {"LoadBundleMesh('atlas')", "nil"},
        {"LoadBundleMesh('tile')", "Mesh"},
        {"LoadBundleAudioClip('click')", "AudioClip"},
        {"LoadBundleAnimationClip('wave')", "AnimationClip"},
        {"LoadBundleAnimatorController('wave')", "nil"},
        {"LoadBundleAnimatorController('hero')", "AnimatorController"},
    };
    for (auto& [call, type] : one) {
        std::string expr = call;
        expr.insert(expr.find('(') + 1, "bundle, ");
        EXPECT_EQ(Eval("TypeName(Game.Vek.LuaLoadAssetHelper." + expr + ")").AsString(), type) << call;
    }
    const std::pair<const char*, int> all[] = {
        {"Objects", 10}, {"GameObjects", 1}, {"Sprites", 1},        {"TextAssets", 1},
        {"Textures", 2}, {"Texture2Ds", 1},  {"Texture3Ds", 1},     {"Materials", 1},
        {"Meshs", 1},    {"AudioClips", 1},  {"AnimationClips", 1}, {"AnimatorControllers", 1},
    };
    for (auto& [kind, count] : all)
        EXPECT_EQ(
            Eval(std::string("#Game.Vek.LuaLoadAssetHelper.LoadBundle") + kind + "(bundle)").AsInteger(),
            count)
            << kind;
    // The loaded objects are the real ones: the voxels, the mesh's vertices, the controller's clip.
    EXPECT_EQ(
        Eval("(function() local t = Game.Vek.LuaLoadAssetHelper.LoadBundleTexture3D(bundle, 'grade') "
             "return t.width .. 'x' .. t.height .. 'x' .. t.depth .. ' ' .. t:GetPixel(0, 0, 1).b .. ' ' .. "
             "t:GetPixel(1, 0, 0).g .. ' ' .. t:GetPixel(0, 0, 0).g end)()")
            .AsString(),
        "2x1x2 1.0 1.0 0.0");
    EXPECT_EQ(Eval("Game.Vek.LuaLoadAssetHelper.LoadBundleMesh(bundle, 'tile').vertexCount").AsInteger(), 3);
    EXPECT_TRUE(
        Eval("(function() local c = Game.Vek.LuaLoadAssetHelper.LoadBundleAnimatorController(bundle, 'hero') "
             "local clips = c.animationClips "
             "return #clips == 1 and clips[1] == Game.Vek.LuaLoadAssetHelper.LoadBundleAnimationClip("
             "bundle, 'wave') and c.parameterCount == 1 and c.layerCount == 1 end)()")
            .AsBool());
}

// Guards the null rule: a null or unloaded bundle gives nil in every load, lists included.
TEST_F(AssetHelpersTest, NullOrUnloadedBundleGivesNil) {
    const char* check = R"(
        local n = 0
        for name, f in pairs({
            "Object", "GameObject", "Sprite", "TextAsset", "Texture", "Texture2D", "Texture3D",
            "Material", "Mesh", "AudioClip", "AnimationClip", "AnimatorController"}) do
            local H = Game.Vek.LuaLoadAssetHelper
            local many = f == "Mesh" and "Meshs" or f .. "s"
            if H["LoadBundle" .. f](b, "atlas") ~= nil or H["LoadBundle" .. many](b) ~= nil then n = n + 1 end
        end
        return n
    )";
    EXPECT_EQ(Eval("(function() local b = nil " + std::string(check) + " end)()").AsInteger(), 0);
    Run("kept = bundle bundle:Unload(true)");
    EXPECT_EQ(Eval("(function() local b = kept " + std::string(check) + " end)()").AsInteger(), 0);
}

// Guards the cast rules: exact kinds, derived kinds for texture, text asset and material, object
// templates as scene objects, and null for everything else.
TEST_F(AssetHelpersTest, TypeCasts) {
    using Cast = vessa::Object* (*)(vessa::Object*);
    auto* tex2d = vessa::Object::New<vessa::Texture2D>(2, 2);
    auto* rt = vessa::Object::New<vessa::RenderTexture>(4, 4, 0);
    auto* text = vessa::Object::New<vessa::TextAsset>(std::string("t"));
    auto* mat = bundle->LoadAsset<vessa::Material>("plain");
    auto* sprite = bundle->LoadAsset<vessa::Sprite>("icon");
    auto* tmpl = bundle->LoadAsset<vessa::GameObjectTemplate>("Prefab");
    auto* clip = bundle->LoadAsset<vessa::AudioClip>("click");
    auto* anim = bundle->LoadAsset<vessa::AnimationClip>("wave");
    auto* tex3d = bundle->LoadAsset<vessa::Texture3D>("grade");
    auto* mesh = bundle->LoadAsset<vessa::Mesh>("tile");
    auto* controller = bundle->LoadAsset<vessa::AnimatorController>("hero");
    auto* go = vessa::GameObject::Create("Scene object");
    struct Case {
        const char* what;
        Cast cast;
        vessa::Object* in;
        bool same;
    };
    const Case cases[] = {
        {"Texture(2D)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture(o); },
         tex2d, true},
        {"Texture(RT)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture(o); },
         rt, true},
        {"Texture2D(2D)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture2D(o); }, tex2d, true},
        {"Texture2D(RT)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture2D(o); }, rt, false},
        {"Texture(text)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture(o); },
         text, false},
        {"TextAsset", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTextAsset(o); },
         text, true},
        {"Material", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToMaterial(o); }, mat,
         true},
        {"Material(text)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToMaterial(o); }, text, false},
        {"Sprite", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToSprite(o); }, sprite,
         true},
        {"Sprite(2D)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToSprite(o); },
         tex2d, false},
        {"GameObject(go)", &LuaTypeCaster::CastToGameObject, go, true},
        {"GameObject(tmpl)", &LuaTypeCaster::CastToGameObject, tmpl, true},
        {"GameObject(sprite)", &LuaTypeCaster::CastToGameObject, sprite, false},
        {"AudioClip", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToAudioClip(o); },
         clip, true},
        {"AnimationClip",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToAnimationClip(o); }, anim,
         true},
        {"AnimationClip(audio)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToAnimationClip(o); }, clip,
         false},
        {"Texture3D(2D)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture3D(o); }, tex2d, false},
        {"Texture3D", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture3D(o); },
         tex3d, true},
        {"Texture(3D)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture(o); },
         tex3d, true},
        {"Texture2D(3D)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture2D(o); }, tex3d, false},
        {"Mesh(go)", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToMesh(o); }, go,
         false},
        {"Mesh", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToMesh(o); }, mesh, true},
        {"AnimatorController(clip)",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToAnimatorController(o); }, anim,
         false},
        {"AnimatorController",
         [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToAnimatorController(o); },
         controller, true},
        {"null", [](vessa::Object* o) -> vessa::Object* { return LuaTypeCaster::CastToTexture(o); }, nullptr,
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.in || std::strcmp(c.what, "null") == 0) << c.what;
        EXPECT_EQ(c.cast(c.in), c.same ? c.in : nullptr) << c.what;
    }
    // Through the script: a destroyed object reaches the cast as nil and gives nil.
    state->SetGlobal("tex", tex2d);
    EXPECT_EQ(Eval("TypeName(Game.Vek.LuaTypeCaster.CastToTexture(tex))").AsString(), "Texture2D");
    vessa::Object::DestroyImmediate(tex2d);
    EXPECT_EQ(Eval("TypeName(Game.Vek.LuaTypeCaster.CastToTexture(tex))").AsString(), "nil");
}

// Guards the small globals: the three LuaCheckEnum classes construct, and every AppEditorLoad
// operation gives nil.
TEST_F(AssetHelpersTest, SmallGlobals) {
    EXPECT_TRUE(
        Eval("LuaCheckEnum.New() ~= nil and LuaCheckEnum2.New() ~= nil and LuaCheckEnum3.New() ~= nil")
            .AsBool());
    EXPECT_TRUE(
        Eval("AppEditorLoad.LoadAssetAtPath('a') == nil and AppEditorLoad.LoadGameObjectAtPath('a') == nil "
             "and AppEditorLoad.LoadAllAssetAtPath('a') == nil and AppEditorLoad.LoadAllSpritesAtPath('a') "
             "== nil "
             "and AppEditorLoad.GetModelAnimationPath('m', 'a') == nil and "
             "AppEditorLoad.LoadModelAnimation('a') == nil")
            .AsBool());
}

}  // namespace
