// Asynchronous bundle loads (worker thread, finished on the main thread), asynchronous asset
// loads, and recompression with its result codes.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

using test::Bytes;

class AsyncLoadTest : public test::AssetTest {
protected:
    // Big enough that reading and decompressing spans several progress reports.
    std::vector<uint8_t> BigBundle(BundleCompression c) {
        return BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("core")},
                                    {"Data/Table", AssetKind::Text, test::WordBytes(2u << 20)}},
                                   c, nullptr, bundle_format::kMinBlockSize);
    }
    // Steps until done, checking that progress never goes backwards and is 1 at the end.
    void Await(const std::shared_ptr<AsyncOperation>& op) {
        float last = 0;
        bool monotonic = true;
        ASSERT_TRUE(StepUntil([&] {
            float p = op->progress();
            monotonic = monotonic && p >= last;
            last = p;
            return op->isDone();
        })) << "operation never finished";
        EXPECT_TRUE(monotonic);
        EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    }
    test::TempDir dir;
};

// Guards against async loads never finishing, reporting progress backwards, or giving the wrong
// bundle, for file and memory sources in every form.
TEST_F(AsyncLoadTest, ProgressReachesOneWithTheBundle) {
    for (BundleCompression c :
         {BundleCompression::Uncompressed, BundleCompression::LZ4, BundleCompression::LZ4Runtime}) {
        SCOPED_TRACE(std::string(BundleCompressionName(c)));
        auto bytes = BigBundle(c);
        test::WriteFile(dir / "big.bundle", bytes);
        auto fileOp = AssetBundle::LoadFromFileAsync((dir / "big.bundle").string());
        auto memOp = AssetBundle::LoadFromMemoryAsync(bytes);
        EXPECT_FALSE(fileOp->isDone()) << "finished before any frame ran";
        EXPECT_EQ(fileOp->assetBundle(), nullptr);
        Await(fileOp);
        Await(memOp);
        for (auto& op : {fileOp, memOp}) {
            ASSERT_TRUE(op->assetBundle());
            auto* t = op->assetBundle()->LoadAsset<TextAsset>("LuaCore");
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text(), "core");
        }
        EXPECT_EQ(fileOp->assetBundle()->name(), "big.bundle");
        AssetBundle::UnloadAllAssetBundles(true);
    }
}

// Guards against --manual-clock runs depending on the worker's pace: under the manual clock an
// asynchronous bundle load from a file or from memory ends in the first frame after it began,
// however big the bundle.
TEST_F(AsyncLoadTest, ManualClockEndsLoadsInTheNextFrame) {
    auto bytes = BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("core")},
                                      {"Data/Table", AssetKind::Text, test::WordBytes(24u << 20)}},
                                     BundleCompression::LZ4Runtime);
    test::WriteFile(dir / "big.bundle", bytes);
    auto fileOp = AssetBundle::LoadFromFileAsync((dir / "big.bundle").string());
    auto memOp = AssetBundle::LoadFromMemoryAsync(bytes);
    player.Step(1.0 / 60);
    for (auto& op : {fileOp, memOp}) {
        ASSERT_TRUE(op->isDone());
        ASSERT_TRUE(op->assetBundle());
        EXPECT_TRUE(op->assetBundle()->LoadAsset<TextAsset>("LuaCore"));
    }
    AssetBundle::UnloadAllAssetBundles(true);
}

// Guards against a failed async load hanging, crashing or giving a bundle.
TEST_F(AsyncLoadTest, InvalidInputFinishesWithoutBundle) {
    test::LogCapture log;
    test::WriteFile(dir / "garbage.bundle", Bytes("garbage garbage garbage garbage garbage garbage garbage"));
    auto good = BigBundle(BundleCompression::LZ4Runtime);
    std::vector<std::shared_ptr<AssetBundleCreateRequest>> ops = {
        AssetBundle::LoadFromFileAsync((dir / "missing.bundle").string()),
        AssetBundle::LoadFromFileAsync((dir / "garbage.bundle").string()),
        AssetBundle::LoadFromMemoryAsync({}),
        AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t>(good.begin(), good.end() - 1)),
    };
    for (auto& op : ops) {
        Await(op);
        EXPECT_EQ(op->assetBundle(), nullptr);
    }
    EXPECT_EQ(log.errors.size(), ops.size());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// Guards against a bundle whose payload was altered after packing (one flipped bit in a script)
// loading and running the altered code: file and memory, sync and async, in every form, give no
// bundle and one error line naming the checksum.
TEST_F(AsyncLoadTest, AlteredPayloadIsRefusedOnEveryLoadPath) {
    for (BundleCompression c :
         {BundleCompression::Uncompressed, BundleCompression::LZ4, BundleCompression::LZ4Runtime}) {
        SCOPED_TRACE(std::string(BundleCompressionName(c)));
        // The script's text stays the same length: the sizes and the header checksum still hold.
        auto good = BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("return 'safe code'")}}, c);
        auto bytes = BundleWriter::Write({{"Lua/LuaCore", AssetKind::Text, Bytes("return 'evil code'")}}, c);
        ASSERT_EQ(good.size(), bytes.size());
        // The forged payload behind the genuine header, table and checksums.
        std::vector<uint8_t> altered = good;
        uint32_t table = uint32_t(good[bundle_format::kOffTableSize]) |
                         uint32_t(good[bundle_format::kOffTableSize + 1]) << 8;
        uint32_t blocks = uint32_t(good[bundle_format::kOffBlockCount]);
        size_t front = bundle_format::kHeaderSize + table + 4 * blocks;
        ASSERT_GE(good.size() - front, 4u);
        std::copy(bytes.begin() + front, bytes.end(), altered.begin() + front);
        ASSERT_NE(altered, good);
        test::WriteFile(dir / "altered.bundle", altered);

        test::LogCapture log;
        EXPECT_EQ(AssetBundle::LoadFromFile((dir / "altered.bundle").string()), nullptr);
        EXPECT_EQ(AssetBundle::LoadFromMemory(altered), nullptr);
        auto fileOp = AssetBundle::LoadFromFileAsync((dir / "altered.bundle").string());
        auto memOp = AssetBundle::LoadFromMemoryAsync(altered);
        Await(fileOp);
        Await(memOp);
        EXPECT_EQ(fileOp->assetBundle(), nullptr);
        EXPECT_EQ(memOp->assetBundle(), nullptr);
        ASSERT_EQ(log.errors.size(), 4u);
        for (const auto& e : log.errors) EXPECT_NE(e.find("content checksum"), std::string::npos) << e;
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
        // The genuine bundle still loads.
        AssetBundle* b = AssetBundle::LoadFromMemory(good);
        ASSERT_TRUE(b);
        b->Unload(true);
    }
}

class Loader : public Behaviour {
    VESSA_OBJECT(Loader, Behaviour)
public:
    std::string path;
    std::string text;
    bool finished = false;
    Routine Load() {
        auto op = AssetBundle::LoadFromFileAsync(path);
        co_await op;
        if (AssetBundle* b = op->assetBundle()) {
            auto req = b->LoadAssetAsync("LuaCore", TextAsset::StaticType());
            co_await req;
            if (auto* t = dynamic_cast<TextAsset*>(req->asset())) text = t->text();
        }
        finished = true;
    }
};

// Guards against routines that await a bundle load (as the script runtime's loader does) never
// resuming or resuming before the bundle exists.
TEST_F(AsyncLoadTest, RoutineAwaitsBundleAndAssetLoads) {
    test::WriteFile(dir / "core.bundle", BigBundle(BundleCompression::LZ4));
    auto* go = GameObject::Create("loader");
    auto* loader = go->AddComponent<Loader>();
    loader->path = (dir / "core.bundle").string();
    loader->StartCoroutine(loader->Load());
    ASSERT_TRUE(StepUntil([&] { return loader->finished; }));
    EXPECT_EQ(loader->text, "core");
}

// Guards against async asset loads finishing synchronously or outliving their bundle badly.
TEST_F(AsyncLoadTest, AssetLoadsCompleteOnTheNextFrame) {
    AssetBundle* b = AssetBundle::LoadFromMemory(BigBundle(BundleCompression::Uncompressed));
    auto one = b->LoadAssetAsync("LuaCore");
    auto all = b->LoadAllAssetsAsync(TextAsset::StaticType());
    auto gone = b->LoadAssetAsync("Table");
    EXPECT_FALSE(one->isDone());
    player.Step(1.0 / 60);
    ASSERT_TRUE(one->isDone() && all->isDone());
    EXPECT_EQ(one->asset()->name(), "LuaCore");
    EXPECT_EQ(all->allAssets().size(), 2u);

    auto late = b->LoadAssetAsync("Table");
    b->Unload(true);
    player.Step(1.0 / 60);
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->asset(), nullptr);
    EXPECT_FALSE(gone->asset()) << "Unload(true) left a loaded asset alive";
}

// Guards against a Player that shuts down during a load leaving its worker thread running (or
// crashing when the worker finishes after the World is gone).
TEST(AsyncShutdownTest, PlayerShutdownJoinsTheWorker) {
    test::TempDir dir;
    test::WriteFile(dir / "big.bundle",
                    BundleWriter::Write({{"a", AssetKind::Text, test::WordBytes(8u << 20)}},
                                        BundleCompression::LZ4Runtime));
    std::shared_ptr<AssetBundleCreateRequest> op;
    {
        Player p(std::make_unique<ManualClock>());
        op = AssetBundle::LoadFromFileAsync((dir / "big.bundle").string());
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->assetBundle(), nullptr);
}

// ---- recompression ----

class RecompressTest : public AsyncLoadTest {
protected:
    std::shared_ptr<AssetBundleRecompressOperation> Run(const std::string& in, const std::string& out,
                                                        BundleCompression m = BundleCompression::LZ4Runtime,
                                                        uint32_t crc = 0) {
        auto op = AssetBundle::RecompressAssetBundleAsync(in, out, m, crc);
        EXPECT_TRUE(StepUntil([&] { return op->isDone(); }));
        return op;
    }
};

// Guards against recompression losing content or not producing the runtime form, also in place.
TEST_F(RecompressTest, RewritesIntoTheRuntimeForm) {
    auto src = BigBundle(BundleCompression::LZ4);
    uint32_t crc = BundleReader::Read(src)->contentCrc;
    test::WriteFile(dir / "dl.bundle", src);
    auto op =
        Run((dir / "dl.bundle").string(), (dir / "rt.bundle").string(), BundleCompression::LZ4Runtime, crc);
    EXPECT_TRUE(op->success()) << op->humanReadableResult();
    EXPECT_EQ(op->resultName(), "Success");
    auto img = BundleReader::ReadFile((dir / "rt.bundle").string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->compression, BundleCompression::LZ4Runtime);
    EXPECT_EQ(img->contentCrc, crc);

    // In place, through a temporary file: the source is the target.
    auto inPlace =
        Run((dir / "dl.bundle").string(), (dir / "dl.bundle").string(), BundleCompression::Uncompressed);
    EXPECT_TRUE(inPlace->success()) << inPlace->humanReadableResult();
    EXPECT_EQ(BundleReader::ReadFile((dir / "dl.bundle").string())->compression,
              BundleCompression::Uncompressed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "temporary file left";
}

// Guards against failures reported as success, or a failure damaging an existing target.
TEST_F(RecompressTest, FailuresGiveTheirCodeAndLeaveTheTarget) {
    test::WriteFile(dir / "good.bundle", BigBundle(BundleCompression::LZ4));
    test::WriteFile(dir / "bad.bundle", Bytes("not a bundle"));
    test::WriteFile(dir / "target.bundle", Bytes("old target"));
    const std::string target = (dir / "target.bundle").string();
    struct Case {
        std::string in, out;
        BundleCompression method;
        uint32_t crc;
        AssetBundleRecompressResult expected;
    } cases[] = {
        {(dir / "missing.bundle").string(), target, BundleCompression::LZ4Runtime, 0,
         AssetBundleRecompressResult::SourceMissing},
        {dir.path().string(), target, BundleCompression::LZ4Runtime, 0,
         AssetBundleRecompressResult::SourceMissing},
        {(dir / "bad.bundle").string(), target, BundleCompression::LZ4Runtime, 0,
         AssetBundleRecompressResult::NotValidBundle},
        {(dir / "good.bundle").string(), target, BundleCompression::LZ4Runtime, 12345,
         AssetBundleRecompressResult::CrcMismatch},
        {(dir / "good.bundle").string(), target, static_cast<BundleCompression>(9), 0,
         AssetBundleRecompressResult::UnsupportedMethod},
        {(dir / "good.bundle").string(), (dir / "no/such/folder/x.bundle").string(),
         BundleCompression::LZ4Runtime, 0, AssetBundleRecompressResult::WriteFailed},
    };
    for (const Case& c : cases) {
        auto op = Run(c.in, c.out, c.method, c.crc);
        EXPECT_EQ(op->result(), c.expected) << op->humanReadableResult();
        EXPECT_FALSE(op->success());
        EXPECT_FALSE(op->humanReadableResult().empty());
        EXPECT_EQ(test::ReadFile(target), Bytes("old target"));
    }
}

}  // namespace
}  // namespace vessa
