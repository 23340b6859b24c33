#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileUrl.h"
#include "tests/engine/io/WebRequestFixture.h"

namespace vessa {
namespace {

using WebRequestLocalTest = WebRequestFixture;

// Guards against local paths in their two spellings (plain, file:// with escapes) reading wrongly.
TEST_F(WebRequestLocalTest, ReadsLocalFiles) {
    std::string dir = Application::persistentDataPath() + "/with space";
    std::filesystem::create_directories(dir);
    std::string content = Pattern(200000);
    std::ofstream(dir + "/a.bin", std::ios::binary) << content;

    for (std::string url :
         {dir + "/a.bin", "file://" + Application::persistentDataPath() + "/with%20space/a.bin"}) {
        SCOPED_TRACE(url);
        auto rq = WebRequest::Get(url);
        ASSERT_TRUE(Fetch(rq));
        EXPECT_EQ(rq->result(), WebRequest::Result::Success);
        EXPECT_EQ(rq->error(), "");
        EXPECT_EQ(rq->responseCode(), 200);
        EXPECT_EQ(rq->text(), content);
        EXPECT_FLOAT_EQ(rq->downloadProgress(), 1.0f);
        EXPECT_EQ(rq->downloadedBytes(), content.size());
    }
}

// Guards against a missing file reading as an empty success.
TEST_F(WebRequestLocalTest, MissingLocalFileIsAConnectionError) {
    auto rq = WebRequest::Get(Application::persistentDataPath() + "/none.txt");
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(rq->error(), "Cannot connect to destination host");
    EXPECT_TRUE(rq->data().empty());
}

// Guards against packaged files being unreadable through the web request (the launcher reads the
// packaged version file and code bundle this way), whether deflated or stored in the APK.
TEST_F(WebRequestLocalTest, ReadsPackagedFilesFromTheApk) {
    struct Case {
        const char* path;
        std::string content;
    };
    const Case cases[] = {
        {"/version.txt", "v1.2.3"},
        {"/Android/lua/luacore.assetbundle", Pattern(300000)},
        {"/stored.bin", Pattern(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string url = Application::streamingAssetsPath() + c.path;
        EXPECT_FALSE(std::ifstream(url).is_open());  // plain file access cannot open it
        auto rq = WebRequest::Get(url);
        ASSERT_TRUE(Fetch(rq));
        EXPECT_EQ(rq->result(), WebRequest::Result::Success) << rq->error();
        EXPECT_EQ(rq->text(), c.content);
        auto whole = FileUrl::ReadAll(url);
        ASSERT_TRUE(whole);
        EXPECT_EQ(std::string(whole->begin(), whole->end()), c.content);
    }
    auto missing = WebRequest::Get(Application::streamingAssetsPath() + "/none.txt");
    ASSERT_TRUE(Fetch(missing));
    EXPECT_EQ(missing->result(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(FileUrl::Exists(Application::streamingAssetsPath() + "/none.txt"));
    EXPECT_TRUE(FileUrl::Exists(Application::streamingAssetsPath() + "/version.txt"));
}

// Guards against addresses the request cannot serve being reported as success.
TEST_F(WebRequestLocalTest, UnsupportedAddresses) {
    for (const char* url : {"ftp://127.0.0.1/x", "jar:file:///nothing-here.apk!/assets/a", ""}) {
        SCOPED_TRACE(url);
        auto rq = WebRequest::Get(url);
        ASSERT_TRUE(Fetch(rq));
        EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
        EXPECT_FALSE(rq->error().empty());
    }
}

class Fetcher : public Behaviour {
    VESSA_OBJECT(Fetcher, Behaviour)
public:
    Routine Load(std::string url) {
        auto rq = WebRequest::Get(std::move(url));
        co_await rq->SendWebRequest();
        body = rq->text();
        rq->Dispose();
        finished = true;
    }
    std::string body;
    bool finished = false;
};

// Guards against the operation not resuming routines that await it.
TEST_F(WebRequestLocalTest, RoutinesAwaitTheRequest) {
    auto* f = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Load(Application::streamingAssetsPath() + "/version.txt"));
    ASSERT_TRUE(test::StepUntil(*player, [&] { return f->finished; }));
    EXPECT_EQ(f->body, "v1.2.3");
}

// Guards against a streaming handler being called off the main thread, out of order, or told the
// body is complete when it is not.
TEST_F(WebRequestLocalTest, CustomHandlerRunsOnTheMainThread) {
    auto h = std::make_shared<RecordingHandler>();
    auto rq = WebRequest::Get(Application::streamingAssetsPath() + "/Android/lua/luacore.assetbundle");
    rq->set_downloadHandler(h);
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::Success);
    EXPECT_TRUE(h->onMain);
    EXPECT_GT(h->chunks, 1);
    EXPECT_EQ(h->body, Pattern(300000));
    EXPECT_EQ(h->contentLength, 300000);
    EXPECT_EQ(h->completed, 1);

    auto refusing = std::make_shared<RecordingHandler>();
    refusing->stopAfter = 1;
    auto rq2 = WebRequest::Get(Application::streamingAssetsPath() + "/Android/lua/luacore.assetbundle");
    rq2->set_downloadHandler(refusing);
    ASSERT_TRUE(Fetch(rq2));
    EXPECT_EQ(rq2->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(refusing->completed, 0);
}

// Guards against --manual-clock runs depending on the worker's pace: under the manual clock a local
// or packaged read, however big and whatever its handler, ends in exactly the frame after it was
// sent, its handler called on the main thread.
TEST_F(WebRequestLocalTest, ManualClockEndsReadsInTheNextFrame) {
    std::string big = Pattern(24u << 20);
    std::string file = Application::persistentDataPath() + "/big.bin";
    std::ofstream(file, std::ios::binary) << big;
    std::string packaged = Application::streamingAssetsPath() + "/Android/lua/luacore.assetbundle";
    for (const std::string& url : {file, packaged}) {
        for (bool custom : {false, true}) {
            SCOPED_TRACE(url + (custom ? " custom handler" : " buffer"));
            auto h = std::make_shared<RecordingHandler>();
            auto rq = WebRequest::Get(url);
            if (custom) rq->set_downloadHandler(h);
            rq->SendWebRequest();
            EXPECT_FALSE(rq->isDone()) << "done before any frame ran";
            player->Step(1.0 / 60);
            ASSERT_TRUE(rq->isDone());
            EXPECT_EQ(rq->result(), WebRequest::Result::Success) << rq->error();
            size_t size = custom ? h->body.size() : rq->data().size();
            EXPECT_EQ(size, url == file ? big.size() : 300000u);
            if (custom) {
                EXPECT_TRUE(h->onMain);
                EXPECT_EQ(h->completed, 1);
            }
            rq->Dispose();
        }
    }
    // A request disposed before its frame ends aborted, without touching its handler.
    auto h = std::make_shared<RecordingHandler>();
    auto gone = WebRequest::Get(file);
    gone->set_downloadHandler(h);
    gone->SendWebRequest();
    gone->Dispose();
    player->Step(1.0 / 60);
    EXPECT_TRUE(gone->isDone());
    EXPECT_EQ(gone->error(), "Request aborted");
    EXPECT_EQ(h->chunks, 0);
}

// Guards against a request sent twice transferring twice, and a disposed one keeping its body.
TEST_F(WebRequestLocalTest, SendOnceAndDispose) {
    auto rq = WebRequest::Get(Application::streamingAssetsPath() + "/version.txt");
    auto op = rq->SendWebRequest();
    EXPECT_EQ(rq->SendWebRequest(), op);
    ASSERT_TRUE(test::StepUntil(*player, [&] { return op->isDone(); }));
    EXPECT_EQ(op->webRequest(), rq);
    EXPECT_EQ(rq->text(), "v1.2.3");
    rq->Dispose();
    EXPECT_TRUE(rq->data().empty());
    EXPECT_TRUE(rq->isDone());
}

}  // namespace
}  // namespace vessa
