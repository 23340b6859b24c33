// The engine-exception capture and its error view: which messages enter the captured list and the
// load-error log, the 200-entry window, the clear-core marks, the alert shown once per arming with
// the text chosen by the main start, the middle button's single extra mark and single quit, and a
// re-armed capture keeping one subscription.
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateBaseUIManager.h"
#include "tests/launcher/startup/StartupTestSupport.h"
#include "tests/support/FrameWait.h"

namespace startup_test {
namespace {

using Resource::UpdateBaseErrorView;
using vessa::Debug;
using vessa::PlayerPrefs;

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class CaptureTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(Mount(DefaultGameSetting()));
        Resource::ResourcePath::Init();
        Resource::UpdateBaseLanguage::SetLanguageString(std::string("CSPluginsCoreErrorTips"),
                                                        std::string("plugins failed"));
        Resource::UpdateBaseLanguage::SetLanguageString(std::string("CSScriptCoreErrorTips"),
                                                        std::string("script failed"));
        launcher = IdleLauncher();
        ApplicationStart::StartExecptionListen();
    }
    void BuildErrorView() {
        bool ready = false;
        Resource::UpdateBaseUIManager::StartLoadBaseUpdateView([&ready] { ready = true; });
        ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return ready; }));
        ASSERT_NE(UpdateBaseErrorView::Instance(), nullptr);
    }
    std::vector<std::string> ViewRows() const {
        std::vector<std::string> rows;
        for (const auto& item : UpdateBaseErrorView::Instance()->errorItemList)
            rows.push_back(item.errorText ? item.errorText->text() : std::string("(none)"));
        return rows;
    }
    std::string AlertText() const {
        auto* view = UpdateBaseErrorView::Instance();
        return view && view->alertText ? view->alertText->text() : std::string();
    }
    // Captured entries holding `part` (the capture's own writes add lines of their own).
    size_t Entries(const std::string& part) const {
        size_t n = 0;
        for (const std::string& e : launcher->errorCollectList()) n += e.find(part) != std::string::npos;
        return n;
    }
    ApplicationStart* launcher = nullptr;
};

// Guards the message kinds: a plain line enters the list only, an error the list and the
// load-error log, warnings and assertions nothing; an exception before the view exists marks
// clear-core and shows nothing, a later one, once the view exists, shows it.
TEST_F(CaptureTest, MessageKindsAndTheViewAppearingLater) {
    Debug::Log("plain line");
    Debug::LogWarning("a warning");
    Debug::LogAssertion("an assertion");
    ASSERT_EQ(launcher->errorCollectList().size(), 1u);  // warnings and assertions are not taken
    EXPECT_EQ(launcher->errorCollectList().back().rfind("error:plain line \nstackTrace:", 0), 0u);
    EXPECT_EQ(LoadErrorLog().find("plain line"), std::string::npos);

    Debug::LogError("an error");
    EXPECT_EQ(Entries("error:an error "), 1u);
    EXPECT_NE(LoadErrorLog().find("error:an error \nstackTrace:"), std::string::npos);
    EXPECT_FALSE(launcher->hasClearCore);
    EXPECT_EQ(LoadErrorLog().find("a warning"), std::string::npos);

    Debug::LogException("first failure", "test");
    EXPECT_TRUE(launcher->hasClearCore);
    EXPECT_FALSE(launcher->hasShowError);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::Restart_Delete_Core_Files), 1);
    EXPECT_NE(LoadErrorLog().find("====Catch Script Execption:first failure, Clear Core Files===="),
              std::string::npos);

    BuildErrorView();
    EXPECT_FALSE(UpdateBaseErrorView::Instance()->bShowingAlert);
    Debug::LogException("second failure", "test");
    EXPECT_TRUE(launcher->hasShowError);
    EXPECT_TRUE(UpdateBaseErrorView::Instance()->bShowingAlert);
    EXPECT_EQ(AlertText(), "plugins failed");
}

// Guards that the capture works with logging off (a review build, or EnableDebugLog(false) from a
// script): the switch silences the log's output only, so the entry, the clear-core mark and the
// alert still come.
TEST_F(CaptureTest, CaptureWorksWithLoggingOff) {
    BuildErrorView();
    CustomLog::EnableDebugLog(false);
    Debug::LogError("quiet error");
    Debug::LogException("quiet failure", "test");
    CustomLog::EnableDebugLog(true);
    EXPECT_EQ(Entries("error:quiet error "), 1u);
    EXPECT_NE(LoadErrorLog().find("error:quiet error \nstackTrace:"), std::string::npos);
    EXPECT_TRUE(launcher->hasClearCore);
    EXPECT_EQ(PlayerPrefs::GetInt(PluginNameDefine::Restart_Delete_Core_Files), 1);
    EXPECT_TRUE(launcher->hasShowError);
    EXPECT_TRUE(UpdateBaseErrorView::Instance()->bShowingAlert);
}

// Guards the window of 200: after 201 messages the list holds the last 200, oldest first, and the
// view lists them newest first.
TEST_F(CaptureTest, KeepsTheNewest200AndTheViewListsThemNewestFirst) {
    BuildErrorView();
    launcher->RemoveExecptionListen();
    ApplicationStart::StartExecptionListen();
    for (int i = 1; i <= 201; ++i) Debug::Log("line " + std::to_string(i));
    launcher->ShowErrorTips();
    const auto& list = launcher->errorCollectList();
    ASSERT_EQ(list.size(), ApplicationStart::kMaxCollectedMessages);
    EXPECT_EQ(list.front().rfind("error:line 2 ", 0), 0u);
    EXPECT_EQ(list.back().rfind("error:line 201 ", 0), 0u);
    std::vector<std::string> rows = ViewRows();
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.front().rfind("error:line 201 ", 0), 0u);
    EXPECT_EQ(rows.back().rfind("error:line 2 ", 0), 0u);
}

// Guards two exceptions once the view exists: each appends its entry and its own mark, the alert
// is filled once (the rows stay those of the first), and the text follows the main start.
TEST_F(CaptureTest, TwoExceptionsShowTheAlertOnce) {
    BuildErrorView();
    ApplicationStart::StartExecptionListen();
    ApplicationStart::MarkCSMainStart();
    Debug::LogException("boom one", "test");
    EXPECT_EQ(AlertText(), "script failed");
    size_t rowsAfterFirst = ViewRows().size();
    Debug::LogException("boom two", "test");
    EXPECT_EQ(ViewRows().size(), rowsAfterFirst);
    std::string errors = LoadErrorLog();
    EXPECT_NE(errors.find("error:boom one"), std::string::npos);
    EXPECT_NE(errors.find("error:boom two"), std::string::npos);
    EXPECT_EQ(Occurrences(errors, "====MarkClearCoreFiles===="), 2u);
    EXPECT_NE(errors.find("====Catch Script Execption:boom two, Clear Core Files===="), std::string::npos);
}

// Guards the middle button: two presses within the second place one mark (none when an exception
// already placed one) and quit the application once, after the second.
TEST_F(CaptureTest, MiddleButtonPressedTwiceMarksOnceAndQuitsOnce) {
    BuildErrorView();
    int quits = 0;
    int id = vessa::Application::AddWantsToQuit([&quits] {
        ++quits;
        return false;  // keep the Player running for the rest of the test
    });
    launcher->ShowErrorTips();  // no exception: nothing marked yet
    UpdateBaseErrorView* view = UpdateBaseErrorView::Instance();
    view->OnMiddleBtnClick();
    view->OnMiddleBtnClick();
    EXPECT_TRUE(launcher->bExceptionClick);
    EXPECT_EQ(Occurrences(LoadErrorLog(),
                          "====Script Execption And Has Not Clear Core Files, Do Clear Core Files===="),
              1u);
    StepFrames(30);
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return quits > 0; }));
    StepFrames(90);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(launcher->bExceptionClick);

    // After an exception's own mark the button adds none.
    ApplicationStart::StartExecptionListen();
    Debug::LogException("boom", "test");
    view->OnMiddleBtnClick();
    EXPECT_EQ(Occurrences(LoadErrorLog(), "Has Not Clear Core Files"), 1u);
    vessa::Application::RemoveWantsToQuit(id);
}

// Guards re-arming: arming twice keeps one subscription (each message is taken once); disarming
// stops the capture and clears its state.
TEST_F(CaptureTest, RearmingKeepsOneSubscription) {
    ApplicationStart::StartExecptionListen();
    ApplicationStart::StartExecptionListen();
    Debug::LogError("only once");
    EXPECT_EQ(Entries("only once"), 1u);
    EXPECT_EQ(Occurrences(LoadErrorLog(), "error:only once"), 1u);
    ApplicationStart::RemoveExecptionListen();
    EXPECT_TRUE(launcher->errorCollectList().empty());
    Debug::LogException("not captured", "test");
    EXPECT_TRUE(launcher->errorCollectList().empty());
    EXPECT_FALSE(launcher->hasClearCore);
    EXPECT_EQ(LoadErrorLog().find("not captured"), std::string::npos);
}

}  // namespace
}  // namespace startup_test
