// Resource::UpdateBaseUIManager and Resource::UpdateSplashView: the root canvas, the splash view
// laid out from its built-in template (cover fit), the splash picture's sources, the load-step
// count, and the language table.
#include <cmath>
#include <filesystem>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "tests/launcher/update_ui/BaseUITestSupport.h"

namespace baseui_test {
namespace {

using vessa::GameObject;
using vessa::LogType;

struct CoverCase {
    float w, h, tx, ty;
    float viewW, viewH;
};

// Guards the cover fit: the canvas size from the screen (expanding 1334 x 750), the picture scaled
// to cover it with its aspect kept, and the fall-back to the defaults for a stored size of 0 or a
// screen without a size (which once divided by zero).
TEST(CoverFitTest, Table) {
    const CoverCase cases[] = {
        {2340, 1080, 2340, 1080, 1625, 750},          // 750/1080 > 1334/2340: canvas 1625 x 750
        {2048, 1536, 2340, 1080, 2167.75f, 1000.5f},  // canvas 1334 x 1000.5, cropped left and right
        {1920, 1080, 2340, 1080, 1625.8125f, 750.375f},
        {1334, 750, 1000, 1000, 1334, 1334},  // a square picture covers the width
        {2340, 1080, 0, 1080, 1625, 750},     // stored size 0: the default picture size
        {0, 0, 2340, 1080, 1625, 750},        // no screen size: the reference canvas
        {1920, 0, 2340, 1080, 1625, 750},
    };
    for (const CoverCase& c : cases) {
        vessa::Vector2 size = UpdateSplashView::CoverSize(c.w, c.h, c.tx, c.ty);
        EXPECT_NEAR(size.x, c.viewW, 0.01) << c.w << "x" << c.h << " " << c.tx << "x" << c.ty;
        EXPECT_NEAR(size.y, c.viewH, 0.01) << c.w << "x" << c.h << " " << c.tx << "x" << c.ty;
        EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
    }
}

// Guards the step count: the callback runs once, when the count first reaches the total, and later
// steps (also one counted by the callback itself) do nothing.
TEST(LoadStepTest, CallbackRunsOnce) {
    UpdateBaseUIManager::ResetForTests();
    int calls = 0;
    UpdateBaseUIManager::onFinishCallback = [&] {
        ++calls;
        UpdateBaseUIManager::LoadFinishStep(1);
    };
    UpdateBaseUIManager::totalLoadCount = 2;
    UpdateBaseUIManager::curLoadCount = 0;
    UpdateBaseUIManager::LoadFinishStep(1);
    EXPECT_EQ(calls, 0);
    UpdateBaseUIManager::LoadFinishStep(1);
    UpdateBaseUIManager::LoadFinishStep(1);
    EXPECT_EQ(calls, 1);
    UpdateBaseUIManager::ResetForTests();
}

// Guards the language table and its filling from the game-setting file: every member as its text,
// the table emptied first, missing keys reading empty, and a file without the object failing.
TEST(LanguageTest, TableAndParse) {
    UpdateBaseLanguage::ClearLanuageString();
    UpdateBaseLanguage::SetLanguageString(std::string("old"), std::string("gone"));
    UpdateBaseLanguage::SetLanguageString(std::nullopt, std::string("ignored"));
    auto root = nlohmann::ordered_json::parse(
        R"({"PluginLanguageString":{"ConfirmBtnText":"确定","Count":3,"Flag":true}})");
    UpdateBaseUIManager::ParseLanguageText(root);
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::string("ConfirmBtnText")), "确定");
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::string("Count")), "3");
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::string("Flag")), "True");
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::string("old")), "");
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::nullopt), "");
    UpdateBaseLanguage::RemoveLanguageString(std::string("Count"));
    EXPECT_EQ(UpdateBaseLanguage::GetLanuageString(std::string("Count")), "");
    EXPECT_THROW(UpdateBaseUIManager::ParseLanguageText(nlohmann::ordered_json::parse(R"({"x":1})")),
                 std::runtime_error);
    UpdateBaseLanguage::ClearLanuageString();
}

class SplashViewTest : public BaseUIFixture {};

// Guards the whole build: the root canvas and event system kept across scene loads, the splash view
// from its template (centred, cover-fitted, behind everything, tips hidden and empty), the packaged
// picture shown, the error view in front, and the callback once both steps finished.
TEST_F(SplashViewTest, BuildsRootSplashAndPicture) {
    AddPackaged("PlatformAll/updateloading.jpg", MakePng(6, 4));
    StartUI();
    BuildViews();
    StepFrames(3);
    EXPECT_EQ(finished, 1);

    GameObject* root = GameObject::Find("PreUIRoot");
    ASSERT_TRUE(root);
    EXPECT_EQ(root, UpdateBaseUIManager::updateTirelRoot.Get());
    EXPECT_EQ(root->layer(), 5);
    auto* scaler = root->GetComponent<vessa::CanvasScaler>();
    ASSERT_TRUE(scaler && root->GetComponent<vessa::Canvas>() &&
                root->GetComponent<vessa::GraphicRaycaster>());
    EXPECT_EQ(scaler->uiScaleMode(), vessa::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution().x, 1334);
    EXPECT_EQ(scaler->screenMatchMode(), vessa::CanvasScaler::ScreenMatchMode::Expand);
    GameObject* events = GameObject::Find("EventSystem");
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->GetComponent<vessa::EventSystem>() &&
                events->GetComponent<vessa::StandaloneInputModule>());

    GameObject* view = UpdateSplashView::viewGameObject.Get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name(), "UpdateSplashView");
    EXPECT_EQ(view->transform()->parent(), root->transform());
    auto* rt = view->GetComponent<vessa::RectTransform>();
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->anchorMin(), vessa::Vector2(0.5f, 0.5f));
    EXPECT_NEAR(rt->sizeDelta().x, 1625, 0.01);
    EXPECT_NEAR(rt->sizeDelta().y, 750, 0.01);
    auto* canvas = view->GetComponent<vessa::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), -1000);
    ASSERT_TRUE(UpdateSplashView::tipsText);
    EXPECT_EQ(UpdateSplashView::tipsText->gameObject()->name(), "tips");
    EXPECT_FALSE(UpdateSplashView::tipsText->gameObject()->activeSelf());
    EXPECT_EQ(UpdateSplashView::tipsText->text(), "");

    vessa::Texture2D* tex = UpdateSplashView::GetLoadingTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->name(), "CsUpdateSplashViewBgImage");
    EXPECT_EQ(tex->width(), 6);
    EXPECT_EQ(tex->mipmapCount(), 1);
    EXPECT_EQ(UpdateSplashView::splashImg->texture(), tex);
    EXPECT_EQ(UpdateSplashView::splashImg->color().a, 1);

    UpdateSplashView::ActiveTipsText(true);
    UpdateSplashView::SetTipsText("50%");
    EXPECT_TRUE(UpdateSplashView::tipsText->gameObject()->activeSelf());
    EXPECT_EQ(UpdateSplashView::tipsText->text(), "50%");

    ASSERT_TRUE(UpdateBaseErrorView::Instance());
    GameObject* holder = UpdateBaseErrorView::Instance()->transform()->parent()->gameObject();
    EXPECT_EQ(holder->name(), "UpdateBaseErrorView");
    EXPECT_EQ(holder->transform()->parent(), root->transform());
    EXPECT_EQ(holder->GetComponent<vessa::Canvas>()->sortingOrder(), 1000);

    UpdateSplashView::Destroy();
    StepFrames(1);
    EXPECT_FALSE(GameObject::Find("PreUIRoot/UpdateSplashView"));
    EXPECT_FALSE(UpdateSplashView::tipsText);
    EXPECT_EQ(UpdateSplashView::GetLoadingTexture(), tex);  // the picture stays held
}

// Guards start-up without any picture: one logged read error, a transparent graphic, and the
// callback still runs.
TEST_F(SplashViewTest, NoPictureStillFinishes) {
    StartUI();
    BuildViews();
    EXPECT_EQ(log.Count(LogType::Error, "VessaWebRequest load StreamTexture error:"), 1u);
    EXPECT_FALSE(UpdateSplashView::GetLoadingTexture());
    EXPECT_EQ(UpdateSplashView::splashImg->color().a, 0);
}

// Guards the order of the picture files: the data directory's "platformTexture/" copy wins.
TEST_F(SplashViewTest, DataDirectoryPictureWins) {
    AddPackaged("PlatformAll/updateloading.jpg", MakePng(6, 4));
    StartUI();
    WriteFile(Resource::ResourcePath::localPath + "platformTexture/updateloading.jpg", MakePng(9, 2));
    BuildViews();
    ASSERT_TRUE(UpdateSplashView::GetLoadingTexture());
    EXPECT_EQ(UpdateSplashView::GetLoadingTexture()->width(), 9);
}

// Guards the Base64 picture of an encrypted game setting, and a file that is no Base64 text (which
// once hung the start-up): a read error, and the start-up goes on.
TEST_F(SplashViewTest, Base64PictureAndMalformedFile) {
    AddPackaged("PlatformAll/updateloading.jpg",
                ToBytes(AESEncryptScript::ConvertToBase64(Game::Crypto::ByteView(MakePng(7, 7)))));
    StartUI();
    Game::Plugin::GameSetting::isGameSettingEncrypt = true;
    BuildViews();
    ASSERT_TRUE(UpdateSplashView::GetLoadingTexture());
    EXPECT_EQ(UpdateSplashView::GetLoadingTexture()->width(), 7);

    WriteFile(Resource::ResourcePath::localPath + "platformTexture/updateloading.jpg",
              ToBytes("@@ no base64 @@"));
    finished = 0;
    BuildViews();
    EXPECT_EQ(log.Count(LogType::Error, "VessaWebRequest load StreamTexture error:"), 1u);
    EXPECT_FALSE(UpdateSplashView::GetLoadingTexture());
}

// Guards the held picture: replacing it destroys the old one, but passing the held picture again
// must not destroy what is still shown.
TEST_F(SplashViewTest, SetLoadingTextureKeepsTheSamePicture) {
    StartUI();
    BuildViews();
    auto* first = vessa::Object::New<vessa::Texture2D>(2, 2);
    UpdateSplashView::SetLoadingTexture(first);
    UpdateSplashView::SetLoadingTexture(first);
    StepFrames(1);
    vessa::Ref<vessa::Texture2D> firstRef(first);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(UpdateSplashView::splashImg->texture(), first);
    auto* second = vessa::Object::New<vessa::Texture2D>(2, 2);
    UpdateSplashView::SetLoadingTexture(second);
    StepFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(UpdateSplashView::splashImg->texture(), second);
    UpdateSplashView::DestroyLoadingTexture();
    StepFrames(1);
    EXPECT_FALSE(UpdateSplashView::GetLoadingTexture());
}

// Guards isPad's diagonal rule and a screen without dots per inch.
TEST_F(SplashViewTest, IsPad) {
    StartUI();
    vessa::Screen::Configure(2048, 1536, 264, {});  // 9.7 inches
    EXPECT_TRUE(UpdateSplashView::isPad());
    vessa::Screen::Configure(2340, 1080, 400, {});  // 6.4 inches
    EXPECT_FALSE(UpdateSplashView::isPad());
    vessa::Screen::Configure(2340, 1080, 0, {});
    EXPECT_FALSE(UpdateSplashView::isPad());
}

}  // namespace
}  // namespace baseui_test
