// Built-in resources by path, UnloadUnusedAssets and the collection hook.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetTracker.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/GC.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

using test::Bytes;

class ResourcesTest : public test::AssetTest {
protected:
    void SetUp() override {
        BuiltinResources::Clear();
        BuiltinResources::Register("BaseRes/UIBaseErrorPanel", [this] {
            ++factoryCalls;
            TemplateNode root;
            root.name = "UIBaseErrorPanel";
            root.AddChild("ErrorPanel");
            return GameObjectTemplate::Create(std::move(root));
        });
        BuiltinResources::RegisterBundle(BundleWriter::Write(
            {{"BaseRes/UpdateSplashView", AssetKind::Template, Bytes(R"({"name":"UpdateSplashView"})")},
             {"BaseRes/Version", AssetKind::Text, Bytes("1.0")}},
            BundleCompression::LZ4Runtime));
    }
    void TearDown() override { BuiltinResources::Clear(); }
    int factoryCalls = 0;
};

// Guards against built-in paths not resolving, resolving by partial name, or giving the wrong kind.
TEST_F(ResourcesTest, LoadsByPathFromFactoriesAndBundles) {
    auto* panel = Resources::Load<GameObjectTemplate>("BaseRes/UIBaseErrorPanel");
    ASSERT_TRUE(panel);
    GameObject* view = panel->Instantiate();
    EXPECT_TRUE(view->transform()->Find("ErrorPanel"));
    auto* splash = Resources::Load<GameObjectTemplate>("BaseRes/UpdateSplashView");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Instantiate()->name(), "UpdateSplashView(Clone)");
    EXPECT_EQ(Resources::Load<TextAsset>("BaseRes/Version")->text(), "1.0");

    EXPECT_EQ(Resources::Load("BaseRes/Missing"), nullptr);
    EXPECT_EQ(Resources::Load("UpdateSplashView"), nullptr) << "a path must match whole";
    EXPECT_EQ(Resources::Load<Texture2D>("BaseRes/UpdateSplashView"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("BaseRes/UIBaseErrorPanel"), nullptr);
    EXPECT_TRUE(BuiltinResources::Has("BaseRes/UpdateSplashView"));
    EXPECT_FALSE(BuiltinResources::Has("BaseRes/Missing"));
    // The built-in bundle is not one of the loaded bundles, so unloading them all spares it.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_TRUE(Resources::Load("BaseRes/UpdateSplashView"));
}

// Guards against a resource being rebuilt on every load, or a destroyed one being handed out.
TEST_F(ResourcesTest, CachesUntilDestroyed) {
    auto* a = Resources::Load("BaseRes/UIBaseErrorPanel");
    EXPECT_EQ(Resources::Load("BaseRes/UIBaseErrorPanel"), a);
    EXPECT_EQ(factoryCalls, 1);
    Object::DestroyImmediate(a);
    auto* b = Resources::Load("BaseRes/UIBaseErrorPanel");
    ASSERT_TRUE(b);
    EXPECT_EQ(factoryCalls, 2);
}

// Guards against the asynchronous form finishing at once or giving none for a real path.
TEST_F(ResourcesTest, LoadAsyncCompletesOnTheNextFrame) {
    auto op = Resources::LoadAsync("BaseRes/UIBaseErrorPanel", GameObjectTemplate::StaticType());
    auto missing = Resources::LoadAsync("BaseRes/Missing");
    EXPECT_FALSE(op->isDone());
    player.Step(1.0 / 60);
    ASSERT_TRUE(op->isDone() && missing->isDone());
    EXPECT_TRUE(dynamic_cast<GameObjectTemplate*>(op->asset()));
    EXPECT_EQ(missing->asset(), nullptr);
}

// Guards against UnloadUnusedAssets freeing assets something still holds, keeping ones nobody
// holds, touching objects that are not assets, or not following released references.
TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyUnreferencedAssets) {
    AssetBundle* b = AssetBundle::LoadFromMemory(
        BundleWriter::Write({{"kept", AssetKind::Text, Bytes("k")},
                             {"dropped", AssetKind::Text, Bytes("d")},
                             {"atlas", AssetKind::Texture, test::MakePng(1, 1, {1, 2, 3, 4})},
                             {"mat", AssetKind::Material, Bytes(R"({"textures": {"_MainTex": "atlas"}})")}},
                            BundleCompression::Uncompressed));
    Ref<TextAsset> kept(b->LoadAsset<TextAsset>("kept"));
    int watchedId = b->LoadAsset<TextAsset>("dropped")->GetInstanceID();  // nothing keeps a handle
    Ref<Material> mat(b->LoadAsset<Material>("mat"));
    Texture* atlas = mat->GetTexture("_MainTex");
    ASSERT_TRUE(atlas);
    int atlasId = atlas->GetInstanceID();
    Ref<GameObject> live(GameObject::Create("not an asset"));
    Ref<Object> builtin(Resources::Load("BaseRes/Version"));
    int before = Resources::unloadUnusedAssetsCount();

    b->Unload(false);  // the restart path: bundles go, their assets stay until unused
    auto op = Resources::UnloadUnusedAssets();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Resources::unloadUnusedAssetsCount(), before + 1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Object::FindByInstanceID(watchedId), nullptr) << "unreferenced asset kept";
    EXPECT_TRUE(mat);
    EXPECT_NE(Object::FindByInstanceID(atlasId), nullptr) << "texture used by a live material freed";
    EXPECT_TRUE(live);
    EXPECT_TRUE(builtin);

    mat = nullptr;
    builtin = nullptr;
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Object::FindByInstanceID(atlasId), nullptr) << "texture of a freed material kept";
    EXPECT_EQ(Resources::lastUnloadedAssetCount(), 3);  // material, its texture, the built-in text
    EXPECT_TRUE(kept);
    EXPECT_TRUE(live);
    EXPECT_EQ(AssetTracker::TrackedCount(), 1);
}

// Guards against the collection hook not being recorded.
TEST(GCTest, CollectIsCounted) {
    int before = GC::CollectionCount();
    GC::Collect();
    GC::Collect();
    EXPECT_EQ(GC::CollectionCount(), before + 2);
}

}  // namespace
}  // namespace vessa
