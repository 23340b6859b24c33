// A UI event with persistent listeners (set up with the object, as a template or the scene editor
// would) and run-time listeners (added by code). Invoke calls the persistent ones first, then the
// run-time ones, each in the order added; RemoveAllListeners removes only the run-time ones.
// Listeners are told apart by the id AddListener returns, or, for an object and one of its member
// functions, by that pair, so removing with the same object and method works like a delegate's.
// A listener added during Invoke is first called at the next Invoke; one removed is not called.
// An exception escaping a listener is logged and the others still run.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Debug.h"

namespace vessa {

template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    int AddListener(Callback fn) { return Add(runtime_, std::move(fn), nullptr, {}); }
    // Object-and-method listener; the call is skipped once the object is destroyed.
    template <class T>
    int AddListener(T* target, void (T::*method)(Args...)) {
        return Add(runtime_, Bind(target, method), target, Key(method));
    }
    void RemoveListener(int id) { Remove(runtime_, [id](const Entry& e) { return e.id == id; }); }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        auto key = Key(method);
        Remove(runtime_, [&](const Entry& e) { return e.target == target && e.method == key; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    // Persistent listeners.
    int AddPersistentListener(Callback fn) { return Add(persistent_, std::move(fn), nullptr, {}); }
    template <class T>
    int AddPersistentListener(T* target, void (T::*method)(Args...)) {
        return Add(persistent_, Bind(target, method), target, Key(method));
    }
    void RemovePersistentListener(int id) { Remove(persistent_, [id](const Entry& e) { return e.id == id; }); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

    void Invoke(Args... args) {
        // Copies, so listeners may add or remove listeners while they run.
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto* list : {&persistent, &runtime}) {
            for (auto& e : *list) {
                if (!StillListed(e.id)) continue;
                try {
                    e.fn(args...);
                } catch (...) {
                    Debug::LogCurrentException("UI event listener");
                }
            }
        }
    }

private:
    struct Entry {
        int id;
        Callback fn;
        const void* target;
        std::string method;  // bytes of the member pointer, for equality
    };

    template <class M>
    static std::string Key(M method) {
        std::string k(sizeof(M), '\0');
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    template <class T>
    static Callback Bind(T* target, void (T::*method)(Args...)) {
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> ref(target);
            return [ref, method](Args... a) {
                if (T* t = ref.Get()) (t->*method)(a...);
            };
        } else {
            return [target, method](Args... a) { (target->*method)(a...); };
        }
    }
    int Add(std::vector<Entry>& list, Callback fn, const void* target, std::string method) {
        if (target) {
            for (auto& e : list)
                if (e.target == target && e.method == method) return e.id;  // already listening
        }
        int id = nextId_++;
        list.push_back({id, std::move(fn), target, std::move(method)});
        return id;
    }
    template <class P>
    void Remove(std::vector<Entry>& list, P pred) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (pred(*it)) {
                list.erase(it);
                return;
            }
        }
    }
    bool StillListed(int id) const {
        for (auto* list : {&persistent_, &runtime_})
            for (auto& e : *list)
                if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    int nextId_ = 1;
};

}  // namespace vessa
