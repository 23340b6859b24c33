// Shared set-up of the character rendering tests (shadows, occluder hiding, afterimages): a Player on a
// manual clock, a 1280x720 screen, the render model at Full with strict contracts, the game's layer
// names, fixture shaders in the shader registry that declare their contract, and helpers for scene
// objects with meshes and colliders. Statics the components keep are put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/LayerMask.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Clock.h"
#include "render/postfx/ShaderManager.h"

namespace scenetest {

using vessa::GameObject;
using vessa::Object;
using vessa::Vector3;

// The game's layers as the tests name them.
enum Layer { kMainRole = 8, kPlayer = 9, kMonster = 10, kNpc = 11, kOther = 12, kUI3D = 13, kHousetop = 14 };

class ShadowTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vessa::Screen::Configure(1280, 720, 320, vessa::Rect());
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        vessa::DrawLog::set_level(vessa::RecordLevel::Full);
        vessa::RenderErrors::Clear();
        vessa::RenderErrors::set_strict(true);
        vessa::GlobalShaderState::ResetForTests();
        vessa::GraphicsDevice::ResetForTests();
        vessa::QualitySettings::ResetForTests();
        vessa::RenderLedger::ResetForTests();
        const std::vector<std::pair<int, const char*>> names = {
            {kMainRole, "MainRole"}, {kPlayer, "Player"}, {kMonster, "Monster"},  {kNpc, "Npc"},
            {kOther, "Other"},       {kUI3D, "UI3D"},     {kHousetop, "Housetop"}};
        for (auto& [layer, name] : names) vessa::LayerMask::SetLayerName(layer, name);
    }
    void TearDown() override {
        EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
        player.reset();
        ShaderManager::Instance().ClearAll();
        vessa::LayerMask::ResetForTests();
        vessa::RenderErrors::set_strict(false);
        vessa::RenderErrors::Clear();
        vessa::Screen::ResetForTests();
    }

    // A registered shader declaring these properties (colours, floats, textures) and tags.
    static vessa::Shader* MakeShader(const std::string& name, std::vector<std::string> colors = {},
                                     std::vector<std::string> floats = {},
                                     std::vector<std::string> textures = {},
                                     std::vector<std::pair<std::string, std::string>> tags = {}) {
        auto* s = Object::New<vessa::Shader>();
        s->set_name(name);
        s->passes.push_back({"P0", {}});
        auto add = [s](const std::string& n, vessa::ShaderPropertyType type) {
            vessa::ShaderProperty p;
            p.name = n;
            p.type = type;
            if (type == vessa::ShaderPropertyType::Color) p.defaultValue = vessa::Vector4(1, 1, 1, 1);
            s->properties.push_back(p);
        };
        for (auto& n : colors) add(n, vessa::ShaderPropertyType::Color);
        for (auto& n : floats) add(n, vessa::ShaderPropertyType::Float);
        for (auto& n : textures) add(n, vessa::ShaderPropertyType::Texture);
        for (auto& [k, v] : tags) s->tags[k] = v;
        ShaderManager::Instance().AddShader(name, s);
        return s;
    }

    // A box mesh of `size` around the origin.
    static vessa::Mesh* BoxMesh(const std::string& name, const Vector3& size) {
        auto* m = Object::New<vessa::Mesh>();
        m->set_name(name);
        Vector3 h = size * 0.5f;
        m->set_vertices({{-h.x, -h.y, -h.z}, {h.x, h.y, h.z}});
        return m;
    }

    // An object at `pos` on `layer` drawing a box with one material of `shader`.
    static vessa::MeshRenderer* MakeBox(const std::string& name, const Vector3& pos, int layer,
                                        vessa::Shader* shader, const Vector3& size = Vector3(1, 1, 1)) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->AddComponent<vessa::MeshFilter>()->set_sharedMesh(BoxMesh(name, size));
        auto* r = go->AddComponent<vessa::MeshRenderer>();
        auto* m = Object::New<vessa::Material>(shader);
        m->set_name(name);
        r->set_sharedMaterial(m);
        return r;
    }

    static vessa::Camera* MakeCamera(const std::string& name, const Vector3& pos, const Vector3& lookAt) {
        GameObject* go = GameObject::Create(name);
        go->set_tag("MainCamera");
        go->transform()->set_position(pos);
        go->transform()->LookAt(lookAt);
        return go->AddComponent<vessa::Camera>();
    }

    // The record of this camera's latest render in the last Render phase, or null.
    static const vessa::CameraRenderRecord* RecordOf(const vessa::Camera* cam) {
        const vessa::CameraRenderRecord* found = nullptr;
        for (auto& r : vessa::Camera::renderLog())
            if (r.camera.Get() == cam) found = &r;
        return found;
    }

    void Frame(double seconds = 1.0 / 60) { player->Step(seconds); }

    std::unique_ptr<vessa::Player> player;
};

}  // namespace scenetest
