// The packaging tool: folders and lists in, bundles out that the engine loads back, in each form;
// broken inputs fail the build and leave no bundle.
#include <gtest/gtest.h>

#include <sstream>

#include "app/pack/BundlePacker.h"
#include "app/pack/PackTool.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/Texture3D.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

namespace fs = std::filesystem;

class PackToolTest : public test::AssetTest {
protected:
    void SetUp() override {
        test::WriteFile(dir / "in/Lua/LuaCore.lua", "print('core')");
        test::WriteFile(dir / "in/Lua/View/MainView.lua", "return {}");
        test::WriteFile(dir / "in/BaseRes/UpdateSplashView.tpl",
                        R"({"name":"UpdateSplashView","children":[{"name":"tips"}]})");
        test::WriteFile(dir / "in/Art/icon.png", test::MakePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
        test::WriteFile(dir / "in/Data/table.json", test::WordBytes(400000));
        test::WriteFile(dir / "in/Art/grade.tex3d", R"({"width": 2, "height": 2, "depth": 2})");
        test::WriteFile(dir / "in/Anim/wave.anim", R"({"frameRate": 30})");
        test::WriteFile(dir / "in/Anim/hero.controller",
                        R"({"layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "wave"}]}]})");
        test::WriteFile(dir / "in/notes.xyz", "no kind");
        test::WriteFile(dir / "in/.hidden/secret.txt", "hidden");
    }
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return pack::PackTool::Run(args, out, err);
    }
    test::TempDir dir;
    std::ostringstream out, err;
};

// Guards against the tool and the engine disagreeing on names, kinds or bytes, in each form.
TEST_F(PackToolTest, FolderRoundTripsThroughTheEngine) {
    for (const char* form : {"none", "lz4", "lz4-runtime"}) {
        SCOPED_TRACE(form);
        std::string bundle = (dir / (std::string(form) + ".bundle")).string();
        ASSERT_EQ(Run({"bundle", "-o", bundle, "-c", form, "--dir", (dir / "in").string()}), 0) << err.str();
        EXPECT_NE(err.str().find("notes.xyz"), std::string::npos) << "unknown kind not reported";
        AssetBundle* b = AssetBundle::LoadFromFile(bundle);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->compression(), *BundleCompressionFromName(form));
        EXPECT_EQ(b->GetAllAssetNames(),
                  (std::vector<std::string>{"Anim/hero", "Anim/wave", "Art/grade", "Art/icon",
                                            "BaseRes/UpdateSplashView", "Data/table", "Lua/LuaCore",
                                            "Lua/View/MainView"}));
        EXPECT_EQ(b->LoadAsset<Texture3D>("grade")->depth(), 2);
        auto* controller = b->LoadAsset<AnimatorController>("hero");
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->animationClips(),
                  std::vector<AnimationClip*>{b->LoadAsset<AnimationClip>("wave")});
        EXPECT_EQ(b->LoadAsset<TextAsset>("LuaCore")->text(), "print('core')");
        EXPECT_EQ(b->LoadAsset<TextAsset>("table")->bytes(), test::ReadFile(dir / "in/Data/table.json"));
        EXPECT_EQ(b->LoadAsset<Texture2D>("icon")->width(), 2);
        auto* t = b->LoadAsset<GameObjectTemplate>("BaseRes/UpdateSplashView");
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->Instantiate()->transform()->Find("tips"));
        b->Unload(true);
    }
    EXPECT_LT(fs::file_size(dir / "lz4-runtime.bundle"), fs::file_size(dir / "none.bundle") / 2);
    ASSERT_EQ(Run({"info", (dir / "lz4.bundle").string()}), 0);
    EXPECT_NE(out.str().find("template"), std::string::npos);
    EXPECT_NE(out.str().find("BaseRes/UpdateSplashView"), std::string::npos);
}

// Guards against list entries losing their chosen names or kinds, and extension mappings not applying.
TEST_F(PackToolTest, ListAndExplicitFiles) {
    test::WriteFile(dir / "in/extra.dat", "custom");
    test::WriteFile(dir / "assets.list",
                    "# comment\n\nin/Lua/LuaCore.lua\tLuaCore\nin/Art/icon.png\n"
                    "in/Data/table.json\tconfig/table\ttext\nin/notes.xyz\tnotes\ttext\n");
    std::string bundle = (dir / "list.bundle").string();
    ASSERT_EQ(Run({"bundle", "-o", bundle, "--list", (dir / "assets.list").string(), "--kind", ".dat=text",
                   (dir / "in/extra.dat").string()}),
              0)
        << err.str();
    auto img = BundleReader::ReadFile(bundle);
    ASSERT_TRUE(img);
    std::vector<std::pair<std::string, AssetKind>> got;
    for (auto& e : img->entries) got.emplace_back(e.name, e.kind);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, AssetKind>>{{"LuaCore", AssetKind::Text},
                                                                   {"icon", AssetKind::Texture},
                                                                   {"config/table", AssetKind::Text},
                                                                   {"notes", AssetKind::Text},
                                                                   {"extra", AssetKind::Text}}));
}

// Guards against a broken input producing a bundle (or a partial one) instead of failing the build.
TEST_F(PackToolTest, BrokenInputsFailWithoutOutput) {
    struct Case {
        const char* what;
        std::string file, content;
        int code;
    } cases[] = {
        {"broken template", "bad.tpl", R"({"children": 3})", 1},
        {"not an image", "bad.png", "not a png", 1},
        {"material not an object", "bad.mat", "[1, 2]", 1},
        {"not a wav", "bad.wav", "RIFF", 1},
        {"3D texture not an object", "bad.tex3d", "[1]", 1},
        {"controller not an object", "bad.controller", "\"Base\"", 1},
    };
    for (const Case& c : cases) {
        fs::path in = dir / c.what;
        test::WriteFile(in / "ok.txt", "fine");
        test::WriteFile(in / c.file, c.content);
        fs::path outFile = dir / "out.bundle";
        EXPECT_EQ(Run({"bundle", "-o", outFile.string(), "--dir", in.string()}), c.code) << c.what;
        EXPECT_NE(err.str().find(c.file), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(outFile)) << c.what;
        EXPECT_FALSE(fs::exists(dir / "out.bundle.tmp"));
    }
    // Two files that map to one name and kind.
    test::WriteFile(dir / "dup/a.txt", "1");
    test::WriteFile(dir / "dup/a.lua", "2");
    EXPECT_EQ(Run({"bundle", "-o", (dir / "dup.bundle").string(), "--dir", (dir / "dup").string()}), 1);
    EXPECT_NE(err.str().find("named 'a'"), std::string::npos);
    // Usage errors.
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"bundle", "--dir", (dir / "in").string()}), 2);
    EXPECT_EQ(Run({"bundle", "-o", "x", "-c", "zip", "--dir", "in"}), 2);
    EXPECT_EQ(Run({"bundle", "-o", "x", "--block-size", "12", "--dir", "in"}), 2);
    EXPECT_EQ(Run({"bundle", "-o", "x", "--bogus"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_EQ(Run({"info", (dir / "missing.bundle").string()}), 1);
    EXPECT_EQ(Run({"bundle", "-o", (dir / "y.bundle").string(), (dir / "in/notes.xyz").string()}), 1);
}

// Guards against the installed executable behaving differently from the in-process entry point.
TEST_F(PackToolTest, ExecutableBuildsALoadableBundle) {
    std::string bundle = (dir / "cli.bundle").string();
    std::string cmd = std::string("'") + VESSA_PACK_EXE + "' bundle -o '" + bundle + "' -c lz4 --dir '" +
                      (dir / "in").string() + "' 2>/dev/null >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    AssetBundle* b = AssetBundle::LoadFromFile(bundle);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->LoadAsset<TextAsset>("MainView")->text(), "return {}");
}

}  // namespace
}  // namespace vessa
