#include "script_api/events/ZtNewBieEventListener.h"

std::map<std::pair<int, int>, ZtNewBieEventListener::ClickHandler>& ZtNewBieEventListener::Steps() {
    static std::map<std::pair<int, int>, ClickHandler> steps;
    return steps;
}

void ZtNewBieEventListener::Register(int guide, int step, ClickHandler handler) {
    if (!handler) {
        Remove(guide, step);
        return;
    }
    Steps()[{guide, step}] = std::move(handler);
}

void ZtNewBieEventListener::Remove(int guide, int step) {
    Steps().erase({guide, step});
}

bool ZtNewBieEventListener::Click(int guide, int step) {
    auto it = Steps().find({guide, step});
    if (it == Steps().end()) return false;
    ClickHandler handler = it->second;  // a copy: the handler may change the registry
    handler();
    return true;
}

void ZtNewBieEventListener::Clear() {
    Steps().clear();
}
