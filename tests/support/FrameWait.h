// Waiting with a deadline in frame-stepped tests: steps the Player (manual clock, one 60th of a
// second per frame) until a condition holds or the real-time deadline passes. Between frames it
// yields for a millisecond so worker threads can make progress; it never waits without a bound.
#pragma once

#include <chrono>
#include <functional>

#include "engine/player/Player.h"

namespace vessa::test {

bool StepUntil(Player& player, const std::function<bool()>& done,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Without a Player: polls `done` until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace vessa::test
