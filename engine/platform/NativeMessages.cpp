#include "engine/platform/NativeMessages.h"

#include <deque>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/log/Logger.h"
#include "engine/platform/PlayerLink.h"

namespace vessa {

namespace {

struct Message {
    std::string object, method, text;
};

struct Queue {
    std::mutex mu;
    std::deque<Message> items;
};

Queue& Q() {
    static Queue* q = new Queue();
    return *q;
}

// Native messages come first in the message step, before input and UI events.
constexpr int kHookOrder = -1000;

PlayerLink& Link() {
    static PlayerLink* link =
        new PlayerLink({{PlayerPhase::Messages, kHookOrder, [] { NativeMessages::DeliverPending(); }}});
    return *link;
}

void Deliver(const Message& m) {
    GameObject* go = GameObject::Find(m.object);
    if (!go) {
        Debug::LogError("SendMessage: object " + m.object + " not found!");
        return;
    }
    // SendMessage logs an exception escaping a receiver and goes on.
    if (!go->SendMessage(m.method, m.text)) Debug::LogError("SendMessage " + m.method + " has no receiver!");
}

}  // namespace

void NativeMessages::Post(std::string objectName, std::string methodName, std::string message) {
    {
        Queue& q = Q();
        std::lock_guard lock(q.mu);
        q.items.push_back({std::move(objectName), std::move(methodName), std::move(message)});
    }
    // Only the main thread may look at the Player; other threads rely on an earlier Attach.
    if (Logger::OnMainThread()) Link().Ensure();
}

size_t NativeMessages::pendingCount() {
    Queue& q = Q();
    std::lock_guard lock(q.mu);
    return q.items.size();
}

void NativeMessages::Attach() {
    Link().Ensure();
}

void NativeMessages::DeliverPending() {
    std::deque<Message> batch;
    {
        Queue& q = Q();
        std::lock_guard lock(q.mu);
        batch.swap(q.items);
    }
    // Messages a receiver posts now wait for the next frame, so one frame cannot loop forever.
    for (auto& m : batch) {
        try {
            Deliver(m);
        } catch (...) {
            Debug::LogCurrentException("native message " + m.object + "." + m.method);
        }
    }
}

void NativeMessages::Clear() {
    Queue& q = Q();
    std::lock_guard lock(q.mu);
    q.items.clear();
}

}  // namespace vessa
