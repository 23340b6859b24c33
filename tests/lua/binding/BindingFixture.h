// Shared fixture of the binding tests: a headless Player on a manual clock, a started State, and
// helpers to run script text and capture engine log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"

namespace bindingtest {

// Collects the engine log lines written while it lives.
class LogCapture {
public:
    struct Line {
        vessa::LogType type;
        std::string text;
        std::string stack;
    };
    LogCapture() {
        id_ = vessa::Logger::AddMainThreadCallback(
            [this](const std::string& c, const std::string& s, vessa::LogType t) {
                lines.push_back({t, c, s});
            });
    }
    ~LogCapture() { vessa::Logger::RemoveCallback(id_); }
    bool Contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<Line> lines;

private:
    int id_;
};

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua::FileHook::Install(nullptr);
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        state = std::make_unique<lua::State>();
        state->Start();
    }
    void TearDown() override {
        state.reset();
        player.reset();
        lua::FileHook::Install(nullptr);
    }
    lua::Registry reg() { return lua::Registry(*state); }
    // Runs a chunk; script errors fail through lua::Exception.
    std::vector<lua::Value> Run(const std::string& code) { return state->DoString(code, "@test.lua"); }
    lua::Value Eval(const std::string& expr) {
        auto r = Run("return " + expr);
        return r.empty() ? lua::Value() : r.front();
    }
    // The error text of a chunk that must fail (empty when it did not).
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

}  // namespace bindingtest
