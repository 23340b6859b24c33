// Fixture of the base-UI tests: the loader fixture's device and paths, the built-in view templates,
// a launcher component that runs the load-step routines, a screen size, and the language texts the
// views read.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "launcher/update_ui/BaseResTemplates.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/support/FrameWait.h"

namespace baseui_test {

using namespace loader_test;
using Resource::UpdateBaseErrorView;
using Resource::UpdateBaseLanguage;
using Resource::UpdateBaseUIManager;
using Resource::UpdateSplashView;

// Stands in for the launcher component: the load steps run on it.
class TestLauncher : public vessa::Behaviour {
    VESSA_OBJECT(TestLauncher, vessa::Behaviour)
public:
    TestLauncher() = default;
};

class BaseUIFixture : public LoaderFixture {
protected:
    // Mounts the device (packaged files added before), registers the templates, sets a 2340 x 1080
    // screen and the language texts, and makes the launcher component the routine host.
    void StartUI() {
        Start(Cipher::None);
        Resource::BaseResTemplates::Register();
        vessa::Screen::Configure(2340, 1080, 400, {});
        for (auto [key, text] : {std::pair{"ResetAssetBtnText", "Reset"},
                                 {"ResetAssetBtnText_Under", "____"},
                                 {"CancalBtnText", "Cancel"},
                                 {"ConfirmBtnText", "OK"},
                                 {"ResetAssetsTips", "Reset everything?"}})
            UpdateBaseLanguage::SetLanguageString(std::string(key), std::string(text));
        host = loader->gameObject()->AddComponent<TestLauncher>();
        UpdateBaseUIManager::SetRoutineHost(host);
    }
    // Builds the whole base UI and steps until its callback ran.
    void BuildViews() {
        UpdateBaseUIManager::StartLoadBaseUpdateView([this] { ++finished; });
        ASSERT_TRUE(vessa::test::StepUntil(*player, [this] { return finished > 0; }));
    }
    vessa::Transform* Find(vessa::GameObject* root, const char* path) {
        return root ? root->transform()->Find(path) : nullptr;
    }

    TestLauncher* host = nullptr;
    int finished = 0;
};

}  // namespace baseui_test
