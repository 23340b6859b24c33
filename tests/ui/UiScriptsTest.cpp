// Runs every scripts/*.lua next to this file as one test case, each in a fresh headless Player with a
// canvas, the font-refresh manager on a main object (as the script runtime makes it) and a VM with
// the test engine classes, the "ui" registration, the `test` helper and the `UiTest` control: Make
// (a text control under the canvas), Quads (its built quads, six indices each), VertexColor, ClickLink (a
// click in the middle of a link's first box), RebuildFont (the manager's rebuilt-font notice for a text's
// font) and Refreshes (how often a text was marked dirty). A script runs as a coroutine; test.step() yields
// one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/log/Logger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "lua/Binding.h"
#include "lua/Preloads.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/SteppedScript.h"
#include "tests/lua/runner/TestHelper.h"
#include "ui/DirtyFontHandle.h"
#include "ui/DirtyFontHandleManager.h"
#include "ui/EmojiText.h"
#include "ui/RichText.h"
#include "ui/UiRegistration.h"

namespace {

namespace fs = std::filesystem;
using namespace vessa;

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/ui/scripts";
}

class UiScript : public vessa::test::UITest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
        GameObject::Create("Main")->AddComponent<Game::Vek::DirtyFontHandleManager>();
        logId_ = Logger::AddMainThreadCallback([this](const std::string& c, const std::string&, LogType t) {
            logs_.lines.push_back(std::string(LogTypeName(t)) + ": " + c);
        });
        RegisterUITypes();           // the engine's UI types by name, as the client registers them
        RegisterUiComponentTypes();  // AddComponent by name from scripts
        lua::Preloads::RegisterStandard(state_);
        state_.Start();
        lua::Registry reg(state_);
        luatest::RegisterTestEngine(reg);
        RegisterUi(reg);
        luatest::RegisterTestHelper(reg, logs_);
        RegisterControl(reg);
    }
    void TearDown() override {
        state_.Dispose();
        Logger::RemoveCallback(logId_);
        UITest::TearDown();
    }

    Text* Make(const std::string& kind, const std::string& text) {
        RectTransform* rt = MakeRect(kind, canvas_->transform(), {400, 50});
        Text* t = nullptr;
        if (kind == "EmojiText") {
            auto* e = rt->gameObject()->AddComponent<EmojiText>();
            e->set_fontSize(20);
            e->UpdateTextContent(text);
            t = e;
        } else {
            t = kind == "RichText" ? rt->gameObject()->AddComponent<RichText>()
                                   : rt->gameObject()->AddComponent<Text>();
            t->set_fontSize(20);
            t->set_text(text);
        }
        Ref<Text> ref(t);
        t->RegisterDirtyVerticesCallback([this, ref] { ++refreshes_[ref.Get()]; });
        if (kind == "Handle") rt->gameObject()->AddComponent<Game::Vek::DirtyFontHandle>();
        return t;
    }

    void RegisterControl(lua::Registry& reg) {
        reg.Function("UiTest.Make", [this](const std::string& kind, const std::string& text) -> Component* {
            return Make(kind, text);
        });
        reg.Function("UiTest.Quads", [](Component* c) {
            auto* g = dynamic_cast<Graphic*>(c);
            return g ? static_cast<int>(g->mesh().indices.size() / 6) : -1;  // quads or triangle pairs
        });
        // Colour of vertex k (1-based) of a graphic's mesh, as 0..255 channels.
        reg.Function("UiTest.VertexColor", [](Component* c, int k) {
            const Color32 v = dynamic_cast<Graphic*>(c)->mesh().vertices.at(k - 1).color;
            return std::vector<int>{v.r, v.g, v.b, v.a};
        });
        reg.Function("UiTest.ClickLink", [](Component* c, int link) {
            std::vector<Rect> boxes;
            if (auto* e = dynamic_cast<EmojiText*>(c)) boxes = e->hrefInfos().at(link - 1).boxes;
            if (auto* r = dynamic_cast<RichText*>(c)) boxes = r->hrefInfos().at(link - 1).boxes;
            if (boxes.empty()) throw std::runtime_error("the link has no box");
            PointerEventData e;
            e.set_position(boxes[0].center() + Vector2(960, 540));
            dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(e);
        });
        reg.Function("UiTest.RebuildFont", [](Component* c) {
            Game::Vek::DirtyFontHandleManager::Instance()->OnFontRebuild(dynamic_cast<Text*>(c)->font());
        });
        reg.Function("UiTest.Refreshes", [this](Component* c) { return refreshes_[c]; });
        reg.Function("UiTest.TextHandles",
                     [] { return Game::Vek::DirtyFontHandleManager::Instance()->textCount(); });
    }

    Canvas* canvas_ = nullptr;
    std::map<const Component*, int> refreshes_;
    luatest::LogLines logs_;
    int logId_ = 0;
    lua::State state_;
};

// Guards: whatever each script checks, through the real binding.
TEST_P(UiScript, Passes) {
    std::string source = luatest::ReadTextFile(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();
    luatest::RunSteppedScript(state_.L(), source, "@" + GetParam(), [&](double dt) { player->Step(dt); },
                              {60, 600});
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return luatest::CaseName(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Scripts, UiScript, ::testing::ValuesIn(luatest::LuaScriptsIn(ScriptDir())),
                         ScriptName);

}  // namespace
