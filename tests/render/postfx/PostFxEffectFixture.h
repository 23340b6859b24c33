// The fixture of the real screen effects' tests: the contract shaders of tests/fixtures/postfx packed
// into a bundle and registered in ShaderManager, strict mode on (an undeclared uniform or keyword is an
// error entry), a camera with the post-processing component making the real effects, and readers of
// the draw log. TearDown asserts the render error list empty.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/RenderErrors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Application.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Time.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/render/postfx/PostFxTestUtil.h"

namespace postfxtest {

// Packs the contract shaders into `dir` and registers them; true when all seventeen are there.
inline bool LoadContractShaders(const vessa::test::TempDir& dir) {
    std::ostringstream out, err;
    std::string bundle = (dir / "contract.bundle").string();
    int rc = vessa::pack::PackTool::Run(
        {"bundle", "-o", bundle, "--dir", std::string(VESSA_SOURCE_DIR) + "/tests/fixtures/postfx"}, out,
        err);
    EXPECT_EQ(rc, 0) << err.str();
    vessa::AssetBundle* b = vessa::AssetBundle::LoadFromFile(bundle);
    if (!b) return false;
    ShaderManager::Instance().LoadShaderFromAssetbundle(*b);
    return ShaderManager::Instance().Count() == 17;
}

// One value of a draw's material snapshot as text ("" when the draw did not have it).
inline std::string ValueOf(const vessa::DrawLogEntry& e, const std::string& name) {
    if (!e.material) return {};
    auto it = e.material->values.find(vessa::Shader::PropertyToID(name));
    return it == e.material->values.end() ? std::string() : vessa::ShaderValueText(it->second);
}

inline vessa::Vector4 VectorOf(const vessa::DrawLogEntry& e, const std::string& name) {
    auto it = e.material->values.find(vessa::Shader::PropertyToID(name));
    if (it == e.material->values.end()) return {};
    if (auto* v = std::get_if<vessa::Vector4>(&it->second)) return *v;
    if (auto* c = std::get_if<vessa::Color>(&it->second)) return {c->r, c->g, c->b, c->a};
    return {};
}

inline float FloatOf(const vessa::DrawLogEntry& e, const std::string& name) {
    auto it = e.material->values.find(vessa::Shader::PropertyToID(name));
    if (it == e.material->values.end()) return NAN;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return NAN;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        vessa::DrawLog::set_level(vessa::RecordLevel::Full);
        ASSERT_TRUE(LoadContractShaders(dir));
        vessa::RenderErrors::set_strict(true);
        go = vessa::GameObject::Create("Main");
        go->set_tag("MainCamera");
        camera = go->AddComponent<vessa::Camera>();
        camera->set_enabled(false);  // frames are driven by hand; player steps only advance the clock
        post = go->AddComponent<PostProcessingBehaviour>();
        source = vessa::Object::New<vessa::RenderTexture>(1920, 1080, 0);
        source->set_content(vessa::RenderContent::Texture("src"));
        destination = vessa::Object::New<vessa::RenderTexture>(1920, 1080, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
        vessa::RenderErrors::Clear();
        vessa::RenderErrors::set_strict(false);
        ShaderManager::Instance().ClearAll();
        vessa::AssetBundle::UnloadAllAssetBundles(true);
        vessa::Application::set_platform(platform_);
    }
    // The record says enabled, then Show (as the facade does).
    template <class S>
    void Show(S& record, void (PostProcessingBehaviour::*show)(bool)) {
        record.enabled = true;
        (post->*show)(true);
    }
    // One frame through the component's image hook at the source's size.
    void Frame() {
        vessa::DrawLog::Clear();
        post->OnRenderImage(source, destination);
    }
    // Steps the clock in quarter seconds until it reads `t` (quarters add up exactly; a longer step
    // would be cut to the maximum delta).
    void AdvanceTo(double t) {
        while (vessa::Time::timeAsDouble() + 1e-9 < t) player.Step(0.25);
    }
    void Resize(int w, int h) {
        source = vessa::Object::New<vessa::RenderTexture>(w, h, 0);
        source->set_content(vessa::RenderContent::Texture("src"));
        destination = vessa::Object::New<vessa::RenderTexture>(w, h, 0);
    }
    // The frame's draws with that shader, in order.
    static std::vector<const vessa::DrawLogEntry*> Draws(const std::string& shader) {
        std::vector<const vessa::DrawLogEntry*> out;
        for (const auto& e : vessa::DrawLog::entries())
            if (e.what == shader) out.push_back(&e);
        return out;
    }
    static const vessa::DrawLogEntry& Uber() {
        auto d = Draws("Hidden/Uber");
        if (d.size() != 1)
            throw std::runtime_error("expected one combining draw, saw " + std::to_string(d.size()));
        return *d.front();
    }
    static std::vector<std::string> Keywords(const vessa::DrawLogEntry& e) { return e.material->keywords; }
    // "pass WxH" for each draw of the shader: which pass ran into which size.
    static std::vector<std::string> PassSizes(const std::string& shader) {
        std::vector<std::string> out;
        for (const auto* e : Draws(shader)) {
            auto* rt = dynamic_cast<vessa::RenderTexture*>(vessa::Object::FindByInstanceID(e->destinationId));
            std::string size = rt ? std::to_string(rt->width()) + "x" + std::to_string(rt->height()) : "?";
            out.push_back(std::to_string(e->pass) + " " + size);
        }
        return out;
    }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    vessa::test::TempDir dir;
    vessa::GameObject* go = nullptr;
    vessa::Camera* camera = nullptr;
    PostProcessingBehaviour* post = nullptr;
    vessa::RenderTexture* source = nullptr;
    vessa::RenderTexture* destination = nullptr;
    vessa::RuntimePlatform platform_ = vessa::Application::platform();
};

}  // namespace postfxtest
