// ZtActiveEventListener: relays its object's lifecycle and the application's state to handler
// slots: creation (onAwake), enable and disable (onActiveSelf true / false), destruction
// (onDestroy), and the application's focus, pause and quit. A slot runs only when it holds something
// that can run: a script function of a released VM is skipped. While a handler runs, `current` is
// this listener; it is none again afterwards (also when the handler raised an error). Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "script_api/base/ScriptDelegate.h"

namespace Game::Vek {

class ZtActiveEventListener : public vessa::Behaviour {
    VESSA_OBJECT(ZtActiveEventListener, vessa::Behaviour)
public:
    using VoidDelegate = ScriptDelegate<>;
    using BoolDelegate = ScriptDelegate<bool>;

    ZtActiveEventListener() = default;
    // A copy starts without handlers: they belong to the original's owner.
    ZtActiveEventListener(const ZtActiveEventListener& o) : Behaviour(o) {}

    // The object's listener, added when it has none; null for no object.
    static ZtActiveEventListener* Get(vessa::GameObject* go);
    // The listener whose handler is running, or none.
    static ZtActiveEventListener* current() { return current_.Get(); }

    VoidDelegate onAwake;
    BoolDelegate onActiveSelf;
    VoidDelegate onDestroy;
    BoolDelegate onAppFocus;
    BoolDelegate onAppPause;
    VoidDelegate onAppQuit;

    // Empties every slot but onAppQuit.
    void Clear();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    template <class Slot, class... A>
    void Run(const Slot& slot, A... args);

    static inline vessa::Ref<ZtActiveEventListener> current_;
};

}  // namespace Game::Vek
