#include "engine/anim/AnimationEvents.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
std::map<std::pair<const TypeInfo*, std::string>, AnimationEvents::Receiver, std::less<>>& Table() {
    static std::map<std::pair<const TypeInfo*, std::string>, AnimationEvents::Receiver, std::less<>> table;
    return table;
}
}  // namespace

void AnimationEvents::Register(const TypeInfo& type, std::string functionName, Receiver receiver) {
    Table()[{&type, std::move(functionName)}] = std::move(receiver);
}

const AnimationEvents::Receiver* AnimationEvents::Find(const TypeInfo& type, std::string_view functionName) {
    auto& table = Table();
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = table.find(std::make_pair(t, std::string(functionName)));
        if (it != table.end()) return &it->second;
    }
    return nullptr;
}

int AnimationEvents::Send(GameObject* go, const AnimationEvent& event) {
    if (!go || go->IsDestroyed()) return 0;
    // A receiver may add or destroy components: walk a snapshot and skip the ones gone since.
    std::vector<Ref<Component>> targets;
    for (Component* c : go->components()) targets.emplace_back(c);
    int called = 0;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyed()) continue;
        const Receiver* found = Find(c->GetType(), event.functionName);
        if (!found) continue;
        Receiver receiver = *found;  // a receiver may register again while it runs
        ++called;
        try {
            receiver(*c, event);
        } catch (...) {
            Debug::LogCurrentException("AnimationEvent " + event.functionName);
        }
    }
    if (called == 0) {
        Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" + go->name() +
                        "' has no receiver! Are you missing a component?");
    }
    return called;
}

}  // namespace vessa
