// The game-code module of the start-up tests, built as a shared library and signed at test time.
// It links nothing of the engine: the test executable provides it when the image loads. Its main
// type logs one line when it wakes, so a test can tell the code-bundle route from the built-in one.
#include "engine/core/Behaviour.h"
#include "engine/log/Debug.h"
#include "engine/modules/ModuleRegistrar.h"

namespace {

class MainApp : public vessa::Behaviour {
    VESSA_OBJECT(MainApp, vessa::Behaviour)
public:
    void Awake() override { vessa::Debug::Log("code bundle MainApp.Awake"); }
};

}  // namespace

VESSA_GAME_MODULE(registrar) {
    registrar.Add<MainApp>();
}
