// Small fixture for UI tests: a Player on a manual clock, a 1920 x 1080 screen, and helpers that
// build canvases and UI elements.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace vessa::test {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Configure(1920, 1080, 320, Rect());
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
    }
    void TearDown() override {
        player.reset();
        InputInjector::Clear();
        Screen::ResetForTests();
    }
    void Step(double dt = 1.0 / 60) { player->Step(dt); }

    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        go->AddComponent<GraphicRaycaster>();
        return canvas;
    }
    // A rectangle of `size` centred in its parent.
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        if (parent) rt->SetParent(parent, false);
        rt->set_sizeDelta(size);
        return rt;
    }
    template <class T>
    T* MakeGraphic(const std::string& name, Transform* parent, Vector2 size = {100, 100}) {
        return MakeRect(name, parent, size)->gameObject()->template AddComponent<T>();
    }

    std::unique_ptr<Player> player;
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace vessa::test
