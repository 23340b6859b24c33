// A script test of the render registrations: the test engine and helper, then the screen effects'
// "render" registration and their component types (the scene fixture adds the scene components).
#pragma once

#include "render/postfx/PostFxRegistration.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace postfxtest {

class PostFxScriptFixture : public bindingtest::BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        auto r = reg();
        luatest::RegisterTestEngine(r);
        luatest::RegisterTestHelper(r, logs);
        RegisterPostFx(r);
        RegisterPostFxTypes();
        RegisterMore(r);
    }
    // What a derived fixture registers after the screen effects.
    virtual void RegisterMore(lua::Registry& r) { (void)r; }
    luatest::LogLines logs;
};

}  // namespace postfxtest
