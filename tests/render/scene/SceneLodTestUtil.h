// Shared set-up of the level-of-detail tests: a headless Player on a manual clock, and small scene
// builders (renderers with a mesh, LOD entries, a camera driver).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/RenderErrors.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"

namespace lodtest {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    void TearDown() override { player.reset(); }
    // Runs frames of dt seconds.
    void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) player->Step(dt);
    }
    std::unique_ptr<vessa::Player> player;
};

inline vessa::Material* NewMaterial(const std::string& name) {
    auto* m = vessa::Object::New<vessa::Material>();
    m->set_name(name);
    return m;
}

// An object with a mesh filter (a quad) and a mesh renderer.
inline vessa::MeshRenderer* NewRenderer(const std::string& name, vessa::Transform* parent = nullptr) {
    auto* go = vessa::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    static vessa::Ref<vessa::Mesh> quad;
    if (!quad) quad = vessa::Mesh::CreateQuad();
    go->AddComponent<vessa::MeshFilter>()->set_sharedMesh(quad.Get());
    return go->AddComponent<vessa::MeshRenderer>();
}

}  // namespace lodtest
