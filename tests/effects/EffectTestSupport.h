// Shared fixture of the effect component tests: a Player on a manual clock, the effect types
// registered, objects with a renderer and a material that has the named colour properties (and
// "_MainTex"), and readers of the renderer's property block.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "effects/EffectsRegistration.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/time/Time.h"

namespace vessa::test {

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        RegisterRenderTypes();
        RegisterEffectTypes();
    }
    void TearDown() override {
        Time::set_timeScale(1);
        player.reset();
    }
    void Step(double dt = 1.0 / 60) { player->Step(dt); }
    // Steps whole frames of dt until `seconds` have passed.
    void Run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Step(dt);
    }

    static Material* MakeMaterial(std::initializer_list<const char*> colors, bool mainTex = true) {
        auto* m = Object::New<Material>();
        for (const char* c : colors) m->SetColor(c, Color(0.2f, 0.4f, 0.6f, 0.8f));
        if (mainTex) {
            m->SetTexture("_MainTex", nullptr);
            m->SetVector("_MainTex_ST", Vector4(1, 1, 0, 0));
        }
        return m;
    }
    // An inactive object with a mesh renderer using `m`; activate it once components are added.
    static GameObject* MakeRendered(Material* m, const std::string& name = "fx") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(m);
        return go;
    }
    static Color BlockColor(GameObject* go, const char* name) {
        return go->GetComponent<Renderer>()->propertyBlock().GetColor(name);
    }
    static Vector4 BlockVector(GameObject* go, const char* name) {
        return go->GetComponent<Renderer>()->propertyBlock().GetVector(name);
    }

    std::unique_ptr<Player> player;
};

}  // namespace vessa::test
