// Resource::UpdateBaseErrorView: the view laid out from "BaseRes/UIBaseErrorPanel", its alerts with
// labels from the language table, the error list, the deactivation reset, Instance, clicks through
// the event system, and the destructive reset of the client.
#include <filesystem>

#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "launcher/records/Bootstrap.h"
#include "launcher/records/ResourceRecord.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/PlatformToolsOther.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "tests/launcher/update_ui/BaseUITestSupport.h"
#include "tests/support/LogCapture.h"

namespace baseui_test {
namespace {

namespace fs = std::filesystem;
using vessa::GameObject;
using vessa::PlayerPrefs;

class ErrorViewTest : public BaseUIFixture {
protected:
    void SetUp() override {
        BaseUIFixture::SetUp();
        StartUI();
        BuildViews();
        view = UpdateBaseErrorView::Instance();
        ASSERT_TRUE(view);
    }
    std::string Label(vessa::Text* t) const { return t ? t->text() : "<none>"; }
    float AlertX() const { return view->alertPanelObj->transform()->localPosition().x; }

    UpdateBaseErrorView* view = nullptr;
};

// Guards the set-up from the template: every child found by its path, the labels from the language
// table, alert and list hidden, the row template kept inactive.
TEST_F(ErrorViewTest, SetUpFromTemplate) {
    EXPECT_EQ(view->panelObject.Get(), view->gameObject());
    ASSERT_TRUE(view->btnReset && view->btnLeft && view->btnRight && view->btnMiddle);
    EXPECT_EQ(Label(view->btnResetText.Get()), "Reset");
    EXPECT_EQ(Label(view->btnResetUnderLineText.Get()), "____");
    EXPECT_EQ(Label(view->btnLeftText.Get()), "Cancel");
    EXPECT_EQ(Label(view->btnRightText.Get()), "OK");
    EXPECT_EQ(Label(view->btnMiddleText.Get()), "OK");
    ASSERT_TRUE(view->alertText && view->errorContentRoot && view->errorItemPrefab);
    EXPECT_EQ(view->btnMiddleObj->name(), "btnMiddle");
    EXPECT_FALSE(view->alertPanelObj->activeSelf());
    EXPECT_FALSE(view->errorPanelObj->activeSelf());
    EXPECT_FALSE(view->errorItemPrefab->activeSelf());
    EXPECT_TRUE(view->btnResetObj->activeSelf());
    EXPECT_FALSE(view->bShowingAlert);
    // Stretched over the root canvas.
    auto* rt = view->GetComponent<vessa::RectTransform>();
    EXPECT_EQ(rt->anchorMin(), vessa::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), vessa::Vector2(1, 1));
}

// Guards the two alerts: labels given or, when none or empty, from the language table; which
// buttons show; and the alert's place beside a shown error list (x = 350) or centred (x = 0).
TEST_F(ErrorViewTest, AlertsAndTheirPlace) {
    view->ShowConfirmAlert(std::string("Broken"), std::string(""));
    EXPECT_EQ(Label(view->alertText.Get()), "Broken");
    EXPECT_EQ(Label(view->btnMiddleText.Get()), "OK");
    EXPECT_TRUE(view->bShowingAlert);
    EXPECT_TRUE(view->alertPanelObj->activeSelf());
    EXPECT_TRUE(view->btnMiddleObj->activeSelf());
    EXPECT_FALSE(view->btnLeftObj->activeSelf() || view->btnRightObj->activeSelf());
    EXPECT_EQ(AlertX(), 0);

    view->ShowErrorPanel(true);
    view->ShowSelectAlert(std::string("Choose"), std::nullopt, std::string("Go"));
    EXPECT_EQ(Label(view->btnLeftText.Get()), "Cancel");
    EXPECT_EQ(Label(view->btnRightText.Get()), "Go");
    EXPECT_TRUE(view->btnLeftObj->activeSelf() && view->btnRightObj->activeSelf());
    EXPECT_FALSE(view->btnMiddleObj->activeSelf());
    EXPECT_EQ(AlertX(), 350);

    view->ShowErrorPanel(false);
    EXPECT_EQ(AlertX(), 0);
    view->onLeftClick = [] {};
    view->CloseAlertPanel();
    EXPECT_FALSE(view->alertPanelObj->activeSelf());
    EXPECT_FALSE(view->bShowingAlert);
    EXPECT_FALSE(view->onLeftClick);
}

// Guards the error list: one row per text in the order given (the launcher passes newest first), laid
// out top to bottom by the content's layout; a new list replaces the rows; an empty one leaves none.
TEST_F(ErrorViewTest, ErrorListRowsInOrder) {
    view->ShowErrorPanel(true);
    view->UpdateErrorPanelContentList({"newest", "older", "oldest"});
    ASSERT_EQ(view->errorItemList.size(), 3u);
    vessa::Canvas::ForceUpdateCanvases();
    float lastY = 1e9f;
    for (size_t i = 0; i < 3; ++i) {
        auto& item = view->errorItemList[i];
        ASSERT_TRUE(item.itemObj);
        EXPECT_TRUE(item.itemObj->activeSelf());
        EXPECT_EQ(item.itemObj->transform()->parent(), view->errorContentRoot->transform());
        EXPECT_EQ(item.errorText->text(), (std::vector<std::string>{"newest", "older", "oldest"})[i]);
        float y = item.itemObj->transform()->position().y;
        EXPECT_LT(y, lastY) << "row " << i << " is not below the one before";
        lastY = y;
    }
    view->UpdateErrorPanelContentArray({"only"});
    StepFrames(1);
    EXPECT_EQ(view->errorContentRoot->transform()->childCount(), 1);
    view->UpdateErrorPanelContentList({});
    StepFrames(1);
    EXPECT_TRUE(view->errorItemList.empty());
    EXPECT_EQ(view->errorContentRoot->transform()->childCount(), 0);
}

// Guards the deactivation reset: deactivating and activating the view shows the reset button, no
// alert, no rows and no callbacks.
TEST_F(ErrorViewTest, DeactivationResetsTheView) {
    view->ShowResourceBtn(false);
    view->ShowErrorPanel(true);
    view->UpdateErrorPanelContentList({"a", "b"});
    view->ShowConfirmAlert(std::string("x"), std::nullopt);
    view->onMiddleClick = [] {};
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(view->btnResetObj->activeSelf());
    EXPECT_FALSE(view->alertPanelObj->activeSelf());
    EXPECT_FALSE(view->errorPanelObj->activeSelf());
    EXPECT_TRUE(view->errorItemList.empty());
    EXPECT_EQ(view->errorContentRoot->transform()->childCount(), 0);
    EXPECT_FALSE(view->onMiddleClick || view->onLeftClick || view->onRightClick);
    EXPECT_FALSE(view->bShowingAlert);
}

// Guards Instance with two views (destroying the older one once cleared the newer one's Instance).
TEST_F(ErrorViewTest, OlderViewDoesNotClearInstance) {
    UpdateBaseErrorView::Create();
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return UpdateBaseErrorView::Instance() != view; }));
    UpdateBaseErrorView* newer = UpdateBaseErrorView::Instance();
    ASSERT_TRUE(newer);
    vessa::Object::Destroy(view->gameObject());
    StepFrames(1);
    EXPECT_EQ(UpdateBaseErrorView::Instance(), newer);
    vessa::Object::Destroy(newer->gameObject());
    StepFrames(1);
    EXPECT_EQ(UpdateBaseErrorView::Instance(), nullptr);
}

// Guards the click wiring through the event system: a mouse click on the middle button (the error
// view in front of the splash) runs the callback, which stays set.
TEST_F(ErrorViewTest, ClickRunsTheMiddleCallback) {
    int clicks = 0;
    view->onMiddleClick = [&] { ++clicks; };
    view->ShowConfirmAlert(std::string("Broken"), std::nullopt);
    StepFrames(1);
    vessa::Canvas::ForceUpdateCanvases();
    vessa::Vector3 corners[4];
    view->btnMiddleObj->GetComponent<vessa::RectTransform>()->GetWorldCorners(corners);
    vessa::Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    vessa::InputInjector::MouseMove(centre);
    vessa::InputInjector::MouseDown(0, centre);
    vessa::InputInjector::MouseUp(0, centre);
    ASSERT_TRUE(vessa::test::StepUntil(
        *player, [&] { return clicks > 0; }, std::chrono::seconds(2)));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(view->onMiddleClick);
}

class ResetTest : public ErrorViewTest {
protected:
    void Populate() {
        WriteFile(Resource::ResourcePath::localPath + "lua/luacore.assetbundle", ToBytes("download"));
        Resource::ResourceRecord::Init();
        Resource::ResourceRecord::SetRecord("lua/luacore.assetbundle", "md5");
        ASSERT_TRUE(Resource::ResourceRecord::SaveRecordToDisk());
        PlayerPrefs::SetString("SomeScriptKey", "v");
        PlayerPrefs::Save();
    }
    void ClickReset() {
        view->OnResetResourceClick();
        EXPECT_EQ(Label(view->alertText.Get()), "Reset everything?");
        EXPECT_TRUE(view->btnLeftObj->activeSelf() && view->btnRightObj->activeSelf());
        EXPECT_FALSE(view->btnMiddleObj->activeSelf());
        EXPECT_TRUE(view->bShowingAlert);
    }
};

// Guards the reset's first question: the left button closes the alert and deletes nothing.
TEST_F(ResetTest, CancelDeletesNothing) {
    Populate();
    ClickReset();
    view->btnLeft->onClick().Invoke();
    EXPECT_FALSE(view->alertPanelObj->activeSelf());
    EXPECT_FALSE(view->bShowingAlert);
    EXPECT_TRUE(fs::exists(Resource::ResourcePath::localPath + "lua/luacore.assetbundle"));
    EXPECT_TRUE(PlayerPrefs::HasKey("SomeScriptKey"));
}

// Guards the destructive reset on Android: the data directory and the download record go, the
// preferences are deleted twice (before and after the 1 s wait) with CheckDownloadResValid set to 1
// each time, the bootstrap's data directory is reset and the application restarts.
TEST_F(ResetTest, ConfirmWipesAndRestarts) {
    Populate();
    Bootstrap::use_data_dir("/somewhere", "/base.apk");
    Game::Plugin::PlatformTools::ResetForTests(std::make_unique<Game::Plugin::PlatformToolsOther>());
    ClickReset();
    view->btnRight->onClick().Invoke();
    EXPECT_FALSE(fs::exists(Resource::ResourcePath::localPath));
    EXPECT_FALSE(PlayerPrefs::HasKey("SomeScriptKey"));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid, 0), 1);
    EXPECT_TRUE(Bootstrap::dataDir().empty());
    Bytes errorLog = ReadFile(Resource::ResourceRecord::LoadErrorLogPath());
    EXPECT_NE(std::string(errorLog.begin(), errorLog.end()).find("===Client Click ClearClientAssets==="),
              std::string::npos);
    EXPECT_TRUE(view->bShowingAlert);

    PlayerPrefs::SetString("WrittenMeanwhile", "v");  // the second deletion takes it
    PlayerPrefs::DeleteKey(PluginNameDefine::CheckDownloadResValid);
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return player->quitRequested(); }));
    EXPECT_FALSE(PlayerPrefs::HasKey("WrittenMeanwhile"));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid, 0), 1);
    EXPECT_FALSE(view->alertPanelObj->activeSelf());
    EXPECT_FALSE(view->bShowingAlert);
}

// Guards the reset against a data directory that scripts moved outside the device's data folder:
// it deletes nothing there, says so, and still does its preference and record work.
TEST_F(ResetTest, ConfirmRefusesADataDirectoryOutsideTheDataFolder) {
    const std::string outside =
        (fs::path(vessa::Application::persistentDataPath()).parent_path() / "outside-data/").string();
    WriteFile(outside + "keep.bin", ToBytes("keep"));
    const std::string saved = Resource::ResourcePath::localPath;
    Resource::ResourcePath::localPath = outside;
    vessa::test::LogCapture log;
    ClickReset();
    view->btnRight->onClick().Invoke();
    EXPECT_TRUE(fs::exists(outside + "keep.bin"));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "is not inside the device's data folder, nothing is deleted"));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid, 0), 1);
    Resource::ResourcePath::localPath = saved;
}

// Guards the reset on other platforms: the application quits instead of restarting, and the
// bootstrap is not touched.
TEST_F(ResetTest, ConfirmQuitsElsewhere) {
    vessa::Application::set_platform(vessa::RuntimePlatform::WindowsPlayer);
    Bootstrap::use_data_dir("/somewhere", "/base.apk");
    ClickReset();
    view->btnRight->onClick().Invoke();
    EXPECT_EQ(Bootstrap::dataDir(), "/somewhere");
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return player->quitRequested(); }));
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::CheckDownloadResValid, 0), 1);
    Bootstrap::use_data_dir("", "");
}

}  // namespace
}  // namespace baseui_test
