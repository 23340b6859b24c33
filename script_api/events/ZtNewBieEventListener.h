// ZtNewBieEventListener: the click registry of the tutorial's steps. A click handler is
// kept per guide number and step number; Click runs the handler of one step. Nothing in the client
// calls it and scripts do not see it. Static, main thread.
#pragma once

#include <functional>
#include <map>
#include <utility>

class ZtNewBieEventListener {
public:
    using ClickHandler = std::function<void()>;

    // Keeps `handler` for the step (replacing an earlier one); an empty handler removes the step.
    static void Register(int guide, int step, ClickHandler handler);
    static void Remove(int guide, int step);
    // Runs the step's handler; false when the step has none.
    static bool Click(int guide, int step);
    static void Clear();

private:
    static std::map<std::pair<int, int>, ClickHandler>& Steps();
};
