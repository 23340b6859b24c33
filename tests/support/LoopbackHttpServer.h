// A scripted HTTP/1.1 server for tests, on loopback only: it listens on 127.0.0.1 (and on ::1 when
// the host has it) on an ephemeral port and answers each request by its path from a table of
// routes: fixed-length, close-delimited (no length) and chunked bodies, any status (404 and 500
// included), bodies sent in paced pieces (a slow body), and a connection dropped mid-body. The TLS
// variant serves https with a certificate made at start-up by a throw-away CA; clients validate
// it only when they trust caCertificatePath(). A path without a route gets 404.
//
// Bounded: it accepts at most Options::maxConnections connections and stops by itself after
// Options::lifetime; every connection has an I/O time-out. Stop (or the destructor) cuts paced
// bodies short and joins every thread. One request per connection ("Connection: close").
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vessa::test {

struct HttpRoute {
    enum class Body { Fixed, NoLength, Chunked, AbortMidBody };

    HttpRoute() = default;
    HttpRoute(std::string path_, int status_, std::string body_, Body mode_ = Body::Fixed, int pieces_ = 1,
              std::chrono::milliseconds pause_ = {}, size_t abortAfter_ = 0)
        : path(std::move(path_)),
          status(status_),
          body(std::move(body_)),
          mode(mode_),
          pieces(pieces_),
          pause(pause_),
          abortAfter(abortAfter_) {}

    std::string path;  // exact request path, query excluded
    int status = 200;
    std::string body;
    Body mode = Body::Fixed;
    int pieces = 1;                      // the body goes out in this many writes (chunks when Chunked)
    std::chrono::milliseconds pause{0};  // before every piece after the first: a slow body
    size_t abortAfter = 0;               // AbortMidBody: bytes sent before the connection drops
    std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
};

struct HttpRequestRecord {
    std::string method;
    std::string target;                          // as sent, query included
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                            // with a Content-Length
    bool ipv6 = false;
};

class LoopbackHttpServer {
public:
    struct Options {
        bool tls = false;
        int maxConnections = 32;
        std::chrono::milliseconds lifetime{30000};
        std::chrono::milliseconds ioTimeout{5000};
    };

    LoopbackHttpServer();
    explicit LoopbackHttpServer(Options options);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Adds or replaces the route of `route.path`; allowed while running.
    void AddRoute(HttpRoute route);
    // Binds and starts serving; false when 127.0.0.1 cannot be bound (or TLS set-up failed).
    bool Start();
    void Stop();

    uint16_t port() const { return port_; }
    bool hasIpv6() const { return portV6_ != 0; }
    // "http://127.0.0.1:<port><path>" ("https://" for TLS); `path` starts with "/".
    std::string Url(std::string_view path) const;
    // The same on "[::1]" (only when hasIpv6()).
    std::string UrlV6(std::string_view path) const;
    // TLS: PEM file of the CA that signed the server certificate (empty without TLS).
    std::string caCertificatePath() const { return caPath_; }

    std::vector<HttpRequestRecord> requests() const;
    int connectionCount() const { return connections_.load(); }
    // Waits until `n` requests were read or the deadline passed.
    bool WaitForRequests(size_t n, std::chrono::milliseconds deadline) const;
    // True once the server stopped accepting (stopped, out of connections or past its lifetime).
    bool stopped() const { return acceptEnded_.load(); }

private:
    struct Tls;
    void AcceptLoop();
    void Serve(int fd, bool ipv6);
    bool Pause(std::chrono::milliseconds d);  // false when stopping

    Options options_;
    std::unique_ptr<Tls> tls_;
    std::string caDir_, caPath_;
    int listen4_ = -1, listen6_ = -1;
    uint16_t port_ = 0, portV6_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> acceptEnded_{false};
    std::atomic<int> connections_{0};
    std::thread acceptThread_;

    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<HttpRequestRecord> requests_;
    std::vector<std::thread> workers_;
    std::vector<int> openFds_;
};

}  // namespace vessa::test
