// A game-code module built as a shared library for the loader tests. Its types live in an unnamed
// namespace, as docs/modules-code.md asks, so the test executable's own MainApp cannot stand in for
// them. Every callback logs a "module ..." line through the host's engine, and loading the library
// calls the host's vessa_test_module_constructed (when the host has one), so a test can tell whether
// any code of the library ever ran.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/modules/ModuleRegistrar.h"

extern "C" void vessa_test_module_constructed() __attribute__((weak));

namespace {

__attribute__((constructor)) void OnLibraryLoaded() {
    if (vessa_test_module_constructed) vessa_test_module_constructed();
}

class ModuleHelper : public vessa::Component {
    VESSA_OBJECT(ModuleHelper, vessa::Component)
public:
    void Awake() override { vessa::Debug::Log("module ModuleHelper.Awake"); }
};

class MainApp : public vessa::Behaviour {
    VESSA_OBJECT(MainApp, vessa::Behaviour)
public:
    void Awake() override { vessa::Debug::Log("module MainApp.Awake"); }
    void Start() override {
        vessa::Debug::Log("module MainApp.Start");
        gameObject()->AddComponent<ModuleHelper>();  // module code drives the host's engine
    }
    void Update() override { vessa::Debug::Log("module MainApp.Update"); }
    void OnDestroy() override { vessa::Debug::Log("module MainApp.OnDestroy"); }
};

}  // namespace

VESSA_GAME_MODULE(registrar) {
    registrar.Add<MainApp>();
    registrar.Add<ModuleHelper>();
}
