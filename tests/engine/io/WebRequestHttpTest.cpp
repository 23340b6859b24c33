#include <gtest/gtest.h>

#include "engine/io/WorkerPool.h"
#include "tests/engine/io/WebRequestFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace vessa {
namespace {

using test::HttpRoute;
using test::LoopbackHttpServer;
using namespace std::chrono_literals;

class WebRequestHttpTest : public WebRequestFixture {
protected:
    void SetUp() override {
        WebRequestFixture::SetUp();
        body = Pattern(100000);
        server.AddRoute({"/fixed", 200, body, HttpRoute::Body::Fixed, 4});
        server.AddRoute({"/nolength", 200, body, HttpRoute::Body::NoLength, 3});
        server.AddRoute({"/chunked", 200, body, HttpRoute::Body::Chunked, 5});
        server.AddRoute({"/missing", 404, "no such file", HttpRoute::Body::Fixed});
        server.AddRoute({"/broken", 500, "server broke", HttpRoute::Body::Fixed});
        server.AddRoute({"/dropped", 200, body, HttpRoute::Body::AbortMidBody, 1, 0ms, 30000});
        server.AddRoute({"/slow", 200, body, HttpRoute::Body::Fixed, 10, 1500ms});
        ASSERT_TRUE(server.Start());
    }

    std::string body;
    LoopbackHttpServer server;
};

// Guards against any of the three body framings (length, close-delimited, chunked) being cut or
// padded.
TEST_F(WebRequestHttpTest, ReadsEveryBodyFraming) {
    for (const char* path : {"/fixed", "/nolength", "/chunked"}) {
        SCOPED_TRACE(path);
        auto rq = WebRequest::Get(server.Url(path));
        ASSERT_TRUE(Fetch(rq));
        EXPECT_EQ(rq->result(), WebRequest::Result::Success) << rq->error();
        EXPECT_EQ(rq->responseCode(), 200);
        EXPECT_EQ(rq->text(), body);
        EXPECT_EQ(rq->GetResponseHeader("connection"), "close");
    }
}

// Guards against HTTP error statuses counting as success, or losing their body and status text.
TEST_F(WebRequestHttpTest, ErrorStatusesAreProtocolErrors) {
    struct Case {
        const char* path;
        long code;
        const char* error;
        const char* body;
    };
    const Case cases[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found", "no such file"},
        {"/broken", 500, "HTTP/1.1 500 Internal Server Error", "server broke"},
        {"/unrouted", 404, "HTTP/1.1 404 Not Found", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto h = std::make_shared<RecordingHandler>();
        auto rq = WebRequest::Get(server.Url(c.path));
        rq->set_downloadHandler(h);
        ASSERT_TRUE(Fetch(rq));
        EXPECT_EQ(rq->result(), WebRequest::Result::ProtocolError);
        EXPECT_EQ(rq->responseCode(), c.code);
        EXPECT_EQ(rq->error(), c.error);
        EXPECT_EQ(h->body, c.body);
        EXPECT_EQ(h->completed, 0);  // an error body is not a completed download
    }
}

// Guards against a connection dropped mid-body passing for a complete download.
TEST_F(WebRequestHttpTest, DroppedConnectionIsAConnectionError) {
    auto rq = WebRequest::Get(server.Url("/dropped"));
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(rq->error(), "Failed to receive data");
}

// Guards against refused connections hanging or reading as success.
TEST_F(WebRequestHttpTest, RefusedConnection) {
    std::string url;
    {
        LoopbackHttpServer gone;
        ASSERT_TRUE(gone.Start());
        url = gone.Url("/x");
    }
    auto rq = WebRequest::Get(url);
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(rq->error(), "Cannot connect to destination host");
}

// Guards against the time-out being ignored while a slow body trickles in.
TEST_F(WebRequestHttpTest, TimeoutEndsASlowBody) {
    auto rq = WebRequest::Get(server.Url("/slow"));
    rq->set_timeout(1);
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(rq->error(), "Request timeout");
}

// Guards against Abort waiting for the transfer to finish on its own, and progress not being
// readable while the worker writes it.
TEST_F(WebRequestHttpTest, AbortCutsATransferShort) {
    auto rq = WebRequest::Get(server.Url("/slow"));
    rq->SendWebRequest();
    ASSERT_TRUE(test::StepUntil(*player, [&] { return rq->downloadedBytes() > 0; }));
    float progress = rq->downloadProgress();
    EXPECT_GT(progress, 0.0f);
    EXPECT_LT(progress, 1.0f);
    auto start = std::chrono::steady_clock::now();
    rq->Abort();
    ASSERT_TRUE(test::StepUntil(*player, [&] { return rq->isDone(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);  // sooner than the next piece
    EXPECT_EQ(rq->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(rq->error(), "Request aborted");
}

// Guards against request headers not reaching the server.
TEST_F(WebRequestHttpTest, SendsRequestHeaders) {
    auto rq = WebRequest::Get(server.Url("/fixed?v=1"));
    rq->SetRequestHeader("X-Game-Token", "abc");
    rq->SetRequestHeader("x-game-token", "def");  // same header, case aside
    ASSERT_TRUE(Fetch(rq));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].target, "/fixed?v=1");
    EXPECT_EQ(reqs[0].headers["x-game-token"], "def");
    EXPECT_EQ(reqs[0].headers["user-agent"], "VessaPlayer/1.0");
}

// Guards against a POST going out as a GET, losing or cutting its body (binary bytes and a body
// above the size where clients wait for "100 Continue"), or dropping its headers and answer; and
// against a local URL pretending to accept one.
TEST_F(WebRequestHttpTest, PostSendsItsBodyAndReadsTheAnswer) {
    std::string payload = Pattern(50000);
    payload[10] = '\0';
    auto rq = WebRequest::Post(server.Url("/fixed"), payload, "text/plain");
    rq->SetRequestHeader("IS-AES", "1");
    EXPECT_EQ(rq->method(), "POST");
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::Success) << rq->error();
    EXPECT_EQ(rq->text(), body);
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, payload);
    EXPECT_EQ(reqs[0].headers["content-type"], "text/plain");
    EXPECT_EQ(reqs[0].headers["is-aes"], "1");
    EXPECT_EQ(reqs[0].headers.count("expect"), 0u);
    rq->Dispose();

    auto empty = WebRequest::Post(server.Url("/broken"), "");
    ASSERT_TRUE(Fetch(empty));
    EXPECT_EQ(empty->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(empty->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(server.requests().back().headers["content-length"], "0");

    auto local = WebRequest::Post("file:///tmp/anything", "x");
    ASSERT_TRUE(Fetch(local));
    EXPECT_EQ(local->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(local->error(), web_error::kUnsupported);
}

// Guards against a streaming handler missing chunks of a network body, or the download going on
// after the handler refused it.
TEST_F(WebRequestHttpTest, CustomHandlerStreamsAndCanStop) {
    auto h = std::make_shared<RecordingHandler>();
    auto rq = WebRequest::Get(server.Url("/chunked"));
    rq->set_downloadHandler(h);
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::Success);
    EXPECT_EQ(h->body, body);
    EXPECT_EQ(h->completed, 1);
    EXPECT_TRUE(h->onMain);

    auto stop = std::make_shared<RecordingHandler>();
    stop->stopAfter = 10;
    auto rq2 = WebRequest::Get(server.Url("/slow"));
    rq2->set_downloadHandler(stop);
    ASSERT_TRUE(Fetch(rq2, 3s));  // well before the slow body would end
    EXPECT_EQ(rq2->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(stop->completed, 0);
}

// Guards against https accepting a certificate nobody trusts, or rejecting one that is trusted.
TEST_F(WebRequestHttpTest, HttpsValidatesTheCertificate) {
    LoopbackHttpServer tls(LoopbackHttpServer::Options{true});
    tls.AddRoute({"/secure", 200, "secret", HttpRoute::Body::Fixed});
    ASSERT_TRUE(tls.Start());

    auto untrusted = WebRequest::Get(tls.Url("/secure"));
    ASSERT_TRUE(Fetch(untrusted));
    EXPECT_EQ(untrusted->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(untrusted->error(), "Unable to complete SSL connection");

    auto trusted = WebRequest::Get(tls.Url("/secure"));
    trusted->set_caCertificatePath(tls.caCertificatePath());
    ASSERT_TRUE(Fetch(trusted));
    EXPECT_EQ(trusted->result(), WebRequest::Result::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secret");
}

// Guards against IPv6 loopback addresses being mishandled.
TEST_F(WebRequestHttpTest, ServesOverIpv6) {
    if (!server.hasIpv6()) GTEST_SKIP() << "no ::1 on this host";
    auto rq = WebRequest::Get(server.UrlV6("/fixed"));
    ASSERT_TRUE(Fetch(rq));
    EXPECT_EQ(rq->result(), WebRequest::Result::Success) << rq->error();
    EXPECT_EQ(rq->text(), body);
    EXPECT_TRUE(server.requests().back().ipv6);
}

// Guards against requests outliving the Player: quitting aborts them and joins the worker pool.
TEST_F(WebRequestHttpTest, QuitAbortsRunningRequests) {
    auto rq = WebRequest::Get(server.Url("/slow"));
    auto h = std::make_shared<RecordingHandler>();
    rq->set_downloadHandler(h);
    auto queuedRq = rq;
    auto plain = WebRequest::Get(server.Url("/slow"));
    rq->SendWebRequest();
    plain->SendWebRequest();
    ASSERT_TRUE(server.WaitForRequests(2, 5s));
    auto start = std::chrono::steady_clock::now();
    player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(WorkerPool::Shared().threadCount(), 0u);
    for (auto& r : {queuedRq, plain}) {
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->error(), "Request aborted");
    }
    EXPECT_EQ(h->completed, 0);
}

// Guards against the server fixture itself running unbounded: it stops after its connection budget.
TEST(LoopbackHttpServerTest, StopsAfterItsConnectionBudget) {
    LoopbackHttpServer::Options o;
    o.maxConnections = 1;
    LoopbackHttpServer s(o);
    s.AddRoute({"/a", 200, "a"});
    ASSERT_TRUE(s.Start());
    Player p(std::make_unique<ManualClock>());
    auto first = WebRequest::Get(s.Url("/a"));
    first->SendWebRequest();
    ASSERT_TRUE(test::StepUntil(p, [&] { return first->isDone(); }));
    EXPECT_EQ(first->text(), "a");
    ASSERT_TRUE(test::WaitUntil([&] { return s.stopped(); }));
    auto second = WebRequest::Get(s.Url("/a"));
    second->SendWebRequest();
    ASSERT_TRUE(test::StepUntil(p, [&] { return second->isDone(); }));
    EXPECT_EQ(second->result(), WebRequest::Result::ConnectionError);
}

}  // namespace
}  // namespace vessa
