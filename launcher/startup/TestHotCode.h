// TestHotCode: a component that only logs, used to check that game code reaches the engine: its
// start writes "TestHotCode_Start" and the script-visible Test() "TestHotCode_Test" to the engine log.
#pragma once

#include "engine/core/Behaviour.h"

class TestHotCode : public vessa::Behaviour {
    VESSA_OBJECT(TestHotCode, vessa::Behaviour)
public:
    TestHotCode() = default;
    void Test();

protected:
    void Start() override;
};
