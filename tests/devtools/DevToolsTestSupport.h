// Shared pieces of the overlay tests: a headless Player on a manual clock with a 1920 x 1080 screen
// and the overlays installed, clicks injected at GUI points (top-left origin), and lookups in the
// last frame's draw list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/DevTools.h"
#include "engine/imgui/GUIDrawList.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"

namespace devtoolstest {

constexpr float kScreenW = 1920, kScreenH = 1080;

// Commands of the last frame of a kind whose text starts with `prefix`, in drawing order.
inline std::vector<vessa::GUIDrawCommand> Drawn(vessa::GUIDrawKind kind, std::string_view prefix) {
    std::vector<vessa::GUIDrawCommand> out;
    for (const auto& c : vessa::GUIDrawList::lastFrame())
        if (c.kind == kind && std::string_view(c.text).substr(0, prefix.size()) == prefix) out.push_back(c);
    return out;
}

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        vessa::Screen::Configure(static_cast<int>(kScreenW), static_cast<int>(kScreenH), 160, vessa::Rect());
        vessa::PlayerPrefs::DeleteAll();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        DevTools::Install();
    }
    void TearDown() override {
        player.reset();
        DevTools::Uninstall();
        vessa::InputInjector::Clear();
        vessa::PlayerPrefs::DeleteAll();
        vessa::Screen::ResetForTests();
    }
    void Step(double seconds = 1.0 / 60) { player->Step(seconds); }
    void Steps(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Step(seconds);
    }
    // A press and release at a GUI point; a button reports it in the second frame.
    void Click(float x, float y) {
        vessa::Vector2 p(x, kScreenH - y);  // the injector takes bottom-left screen points
        vessa::InputInjector::MouseDown(0, p);
        vessa::InputInjector::MouseUp(0, p);
        Step();
        Step();
    }
    // Clicks the centre of the button of the last frame with this text; false when none was drawn.
    bool ClickButton(std::string_view text) {
        const vessa::GUIDrawCommand* b = vessa::GUIDrawList::Find(vessa::GUIDrawKind::Button, text);
        if (!b) return false;
        Click(b->rect.x + b->rect.width / 2, b->rect.y + b->rect.height / 2);
        return true;
    }

    std::unique_ptr<vessa::Player> player;
};

}  // namespace devtoolstest
