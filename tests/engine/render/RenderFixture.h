// Shared set-up of the render model tests: a Player on a manual clock, a 1280x720 screen, a record
// level of Full, strict contracts, and fixture shaders that declare their contract.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/Material.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/time/Clock.h"

namespace vessa::test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Configure(1280, 720, 320, Rect());
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        DrawLog::set_level(RecordLevel::Full);
        RenderErrors::Clear();
        RenderErrors::set_strict(true);
        GlobalShaderState::ResetForTests();
        GraphicsDevice::ResetForTests();
        DrawLog::Clear();
    }
    void TearDown() override {
        player.reset();
        RenderErrors::set_strict(false);
        DrawLog::set_level(RecordLevel::Full);
        Screen::ResetForTests();
    }
    // A shader declaring `passes` passes, the texture properties, floats and keywords given.
    static Shader* MakeShader(const std::string& name, int passes, std::vector<std::string> textures,
                              std::vector<std::string> floats = {}, std::vector<std::string> keywords = {}) {
        auto* s = Object::New<Shader>();
        s->set_name(name);
        for (int i = 0; i < passes; ++i) s->passes.push_back({"P" + std::to_string(i), {}});
        auto add = [s](const std::string& name, ShaderPropertyType type) {
            ShaderProperty p;
            p.name = name;
            p.type = type;
            s->properties.push_back(p);
        };
        for (auto& t : textures) add(t, ShaderPropertyType::Texture);
        for (auto& f : floats) add(f, ShaderPropertyType::Float);
        s->keywords = std::move(keywords);
        return s;
    }
    static Camera* MakeCamera(const std::string& name, bool main = true) {
        GameObject* go = GameObject::Create(name);
        if (main) go->set_tag("MainCamera");
        return go->AddComponent<Camera>();
    }
    static std::string Content(RenderTexture* rt) { return rt ? ContentText(rt->content()) : "null"; }
    std::unique_ptr<Player> player;
};

}  // namespace vessa::test
