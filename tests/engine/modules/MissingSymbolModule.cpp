// A module that needs a function no host defines: with immediate binding its load must fail cleanly
// rather than crash at the first call.
#include "engine/modules/ModuleRegistrar.h"

extern "C" int vessa_test_symbol_nobody_defines();

VESSA_GAME_MODULE(registrar) {
    if (vessa_test_symbol_nobody_defines() != 0) registrar.Fail();
}
