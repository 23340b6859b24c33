// A script test of the scene rendering components: the screen effects' fixture plus the scene
// components' "render" registration and their component types, in the client's order.
#pragma once

#include "render/scene/SceneRenderRegistration.h"
#include "tests/render/postfx/PostFxScriptFixture.h"

namespace scenetest {

class SceneScriptFixture : public postfxtest::PostFxScriptFixture {
protected:
    void RegisterMore(lua::Registry& r) override {
        RegisterSceneRender(r);
        RegisterSceneRenderTypes();
    }
};

}  // namespace scenetest
