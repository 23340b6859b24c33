// UIUpdateHelper: the per-frame callback list of the UI components, a component on the main object.
// The newest live instance is the class-wide Instance; AddUpdateCall and RemoveUpdateCall act on it
// and do nothing (and store nothing) while there is none. Each frame the list is walked once from the
// last entry to the first, over the entries present when the walk began: an empty entry (no function,
// or its target object destroyed) is removed, every other one is called. So a callback added during
// the walk first runs in the next frame, and an entry removed during the walk (itself or another) is
// not called again; no entry is called twice in one walk. A callback's failure is not caught here
// (the engine logs it and the walk ends for that frame).
// Callbacks are told apart by their target and method, like delegates. Main thread.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class UIUpdateHelper : public vessa::Behaviour {
    VESSA_OBJECT(UIUpdateHelper, vessa::Behaviour)
public:
    // A callback without arguments that knows its target and method, for equality.
    class UpdateCall {
    public:
        UpdateCall() = default;
        // A member function of an engine object (held weakly) or of any other object.
        template <class T>
        UpdateCall(T* target, void (T::*method)()) : target_(target), method_(Key(method)) {
            if constexpr (std::is_base_of_v<vessa::Object, T>) {
                vessa::Ref<T> ref(target);
                object_ = target;
                weak_ = true;
                fn_ = std::make_shared<std::function<void()>>([ref, method] {
                    if (T* t = ref.Get()) (t->*method)();
                });
            } else {
                fn_ = std::make_shared<std::function<void()>>([target, method] { (target->*method)(); });
            }
        }
        // A free function.
        explicit UpdateCall(void (*fn)()) : method_(Key(fn)) {
            if (fn) fn_ = std::make_shared<std::function<void()>>(fn);
        }
        // Any callable under an identity of the caller's choosing (same target and key: equal).
        static UpdateCall Custom(const void* target, std::string key, std::function<void()> fn);

        // No function, or its engine object is gone.
        bool empty() const { return !fn_ || !*fn_ || (weak_ && !object_.Get()); }
        bool operator==(const UpdateCall& o) const { return target_ == o.target_ && method_ == o.method_; }
        void operator()() const {
            if (!empty()) (*fn_)();
        }

    private:
        template <class M>
        static std::string Key(M method) {
            std::string k(sizeof(M), '\0');
            std::memcpy(k.data(), &method, sizeof(M));
            return k;
        }
        const void* target_ = nullptr;
        std::string method_;
        std::shared_ptr<std::function<void()>> fn_;
        vessa::Ref<vessa::Object> object_;
        bool weak_ = false;
    };

    static UIUpdateHelper* Instance();
    // Appends unless an equal callback is listed.
    static void AddUpdateCall(const UpdateCall& call);
    static void RemoveUpdateCall(const UpdateCall& call);

    size_t count() const { return list_.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Entries are shared with the walk's snapshot, which skips the ones removed meanwhile.
    struct Entry {
        UpdateCall call;
        bool removed = false;
    };
    void Erase(size_t index);

    std::vector<std::shared_ptr<Entry>> list_;
    std::vector<std::shared_ptr<Entry>> walk_;
};
