#include "launcher/startup/TestHotCode.h"

#include "engine/log/Debug.h"

void TestHotCode::Start() {
    vessa::Debug::Log("TestHotCode_Start");
}

void TestHotCode::Test() {
    vessa::Debug::Log("TestHotCode_Test");
}
