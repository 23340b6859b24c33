// Loading bundles and their assets synchronously, looking assets up, and unloading.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

using test::Bytes;

class AssetBundleTest : public test::AssetTest {
protected:
    std::vector<uint8_t> Sample(BundleCompression c = BundleCompression::LZ4Runtime) {
        std::vector<uint8_t> png = test::MakePng(2, 2, std::vector<uint8_t>(16, 200));
        return BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("print('core')")},
                                    {"Lua/View/MainView", AssetKind::Text, Bytes("main")},
                                    {"Art/Icon", AssetKind::Texture, png},
                                    {"Art/Icon", AssetKind::Template, Bytes(R"({"name":"Icon"})")}},
                                   c);
    }
    test::TempDir dir;
};

// Guards against file and memory loads (in every form) disagreeing on the bundle's content.
TEST_F(AssetBundleTest, LoadsFromFileAndMemoryInEveryForm) {
    for (BundleCompression c :
         {BundleCompression::Uncompressed, BundleCompression::LZ4, BundleCompression::LZ4Runtime}) {
        auto bytes = Sample(c);
        test::WriteFile(dir / "core.assetbundle", bytes);
        AssetBundle* fromFile = AssetBundle::LoadFromFile((dir / "core.assetbundle").string());
        AssetBundle* fromMemory = AssetBundle::LoadFromMemory(bytes);
        ASSERT_TRUE(fromFile && fromMemory);
        EXPECT_EQ(fromFile->name(), "core.assetbundle");
        EXPECT_EQ(fromFile->compression(), c);
        for (AssetBundle* b : {fromFile, fromMemory}) {
            auto* t = b->LoadAsset<TextAsset>("Lua/LuaCore");
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text(), "print('core')");
            EXPECT_EQ(t->name(), "LuaCore");
            EXPECT_EQ(b->GetAllAssetNames(),
                      (std::vector<std::string>{"Lua/LuaCore", "Lua/View/MainView", "Art/Icon", "Art/Icon"}));
        }
        EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
        AssetBundle::UnloadAllAssetBundles(true);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

// Guards against the lookup rules: full name, then ignoring case, then the last segment; and the
// kind filter by class (a base class matches, another class does not).
TEST_F(AssetBundleTest, FindsAssetsByNameAndKind) {
    AssetBundle* b = AssetBundle::LoadFromMemory(Sample());
    ASSERT_TRUE(b);
    struct Case {
        const char* name;
        const TypeInfo& type;
        bool found;
    } cases[] = {
        {"Lua/LuaCore", TextAsset::StaticType(), true}, {"lua/luacore", TextAsset::StaticType(), true},
        {"LuaCore", TextAsset::StaticType(), true},     {"mainview", Object::StaticType(), true},
        {"LuaCore", Texture2D::StaticType(), false},    {"View/MainView", TextAsset::StaticType(), false},
        {"Icon", Texture::StaticType(), true},          {"Icon", GameObjectTemplate::StaticType(), true},
        {"Nothing", Object::StaticType(), false},       {"", Object::StaticType(), false},
    };
    for (const Case& c : cases) {
        Object* o = b->LoadAsset(c.name, c.type);
        EXPECT_EQ(o != nullptr, c.found) << c.name << " as " << c.type.name;
        if (o) {
            EXPECT_TRUE(o->GetType().IsA(c.type));
        }
        EXPECT_EQ(b->Contains(c.name), c.found || std::string(c.name) == "LuaCore") << c.name;
    }
    // Same name, two kinds: each kind gives its own object.
    EXPECT_NE(static_cast<Object*>(b->LoadAsset<Texture2D>("Art/Icon")),
              static_cast<Object*>(b->LoadAsset<GameObjectTemplate>("Art/Icon")));
}

// Guards against decoding an asset again on every load (two objects for one asset).
TEST_F(AssetBundleTest, SameAssetGivesSameObjectUntilDestroyed) {
    AssetBundle* b = AssetBundle::LoadFromMemory(Sample());
    auto* first = b->LoadAsset<TextAsset>("LuaCore");
    EXPECT_EQ(first, b->LoadAsset<TextAsset>("Lua/LuaCore"));
    int id = first->GetInstanceID();
    Object::DestroyImmediate(first);
    auto* again = b->LoadAsset<TextAsset>("LuaCore");
    ASSERT_TRUE(again);
    EXPECT_NE(again->GetInstanceID(), id);
    EXPECT_EQ(b->LoadAllAssets().size(), 4u);
    EXPECT_EQ(b->LoadAllAssets<TextAsset>().size(), 2u);
    EXPECT_EQ(b->LoadAllAssets<Texture>().size(), 1u);
}

// Guards against a missing or invalid input crashing or giving a half-made bundle.
TEST_F(AssetBundleTest, MissingOrInvalidInputGivesNone) {
    test::LogCapture log;
    auto good = Sample();
    test::WriteFile(dir / "empty.bundle", std::vector<uint8_t>{});
    test::WriteFile(dir / "garbage.bundle", Bytes("this is not a bundle at all, not even close"));
    test::WriteFile(dir / "cut.bundle", std::vector<uint8_t>(good.begin(), good.end() - 5));
    std::filesystem::create_directories(dir / "folder.bundle");
    for (const char* f : {"missing.bundle", "empty.bundle", "garbage.bundle", "cut.bundle", "folder.bundle"})
        EXPECT_EQ(AssetBundle::LoadFromFile((dir / f).string()), nullptr) << f;
    EXPECT_EQ(AssetBundle::LoadFromMemory({}), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromMemory(Bytes("VSAB")), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromMemory(std::vector<uint8_t>(good.begin(), good.begin() + 60)), nullptr);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(log.errors.size(), 8u);
    EXPECT_TRUE(log.Has("missing.bundle"));
}

// Guards against Unload(false) destroying the assets callers keep, and Unload(true) leaving any.
TEST_F(AssetBundleTest, UnloadWithAndWithoutObjects) {
    for (bool all : {false, true}) {
        AssetBundle* b = AssetBundle::LoadFromMemory(Sample());
        Ref<AssetBundle> bundle(b);
        Ref<TextAsset> text(b->LoadAsset<TextAsset>("LuaCore"));
        Ref<Texture2D> tex(b->LoadAsset<Texture2D>("Icon"));
        ASSERT_TRUE(text && tex);
        b->Unload(all);
        EXPECT_FALSE(bundle) << "bundle survived Unload(" << all << ")";
        EXPECT_EQ(bool(text), !all);
        EXPECT_EQ(bool(tex), !all);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

// Guards against UnloadAllAssetBundles missing a bundle or destroying assets when told to keep them.
TEST_F(AssetBundleTest, UnloadAllAssetBundles) {
    AssetBundle* a = AssetBundle::LoadFromMemory(Sample());
    AssetBundle* b = AssetBundle::LoadFromMemory(Sample(BundleCompression::LZ4));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), (std::vector<AssetBundle*>{a, b}));
    Ref<TextAsset> fromA(a->LoadAsset<TextAsset>("LuaCore"));
    Ref<TextAsset> fromB(b->LoadAsset<TextAsset>("LuaCore"));
    AssetBundle::UnloadAllAssetBundles(false);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(fromA && fromB);

    AssetBundle* c = AssetBundle::LoadFromMemory(Sample());
    Ref<TextAsset> fromC(c->LoadAsset<TextAsset>("LuaCore"));
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(fromC);
    EXPECT_TRUE(fromA) << "an earlier bundle's kept asset was destroyed";
}

// Guards against a destroyed bundle handing out assets (a script may still hold it).
TEST_F(AssetBundleTest, DestroyedBundleGivesNothing) {
    AssetBundle* b = AssetBundle::LoadFromMemory(Sample());
    Ref<AssetBundle> ref(b);
    Object::Destroy(b);
    EXPECT_TRUE(b->IsDestroyPending());
    player.Step(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// Guards against the fuzzer's seed bundles going stale when the format changes (the fuzzer would
// then start from inputs the reader refuses and cover little).
TEST_F(AssetBundleTest, FuzzSeedsAreLoadableBundles) {
    namespace fs = std::filesystem;
    fs::path seeds = fs::path(VESSA_SOURCE_DIR) / "fuzz/corpus/fuzz_bundle_reader";
    int count = 0;
    for (const auto& e : fs::directory_iterator(seeds)) {
        AssetBundle* b = AssetBundle::LoadFromFile(e.path().string());
        ASSERT_TRUE(b) << e.path();
        EXPECT_EQ(b->LoadAllAssets().size(), b->GetAllAssetNames().size()) << e.path();
        b->Unload(true);
        ++count;
    }
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace vessa
