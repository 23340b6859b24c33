// A stand-in of the review gateway for tests, on loopback only: an HTTP/1.1 server on 127.0.0.1
// (ephemeral port) that reads whole POST requests (Content-Length bodies), records method, path,
// headers and body, and answers each with a set status. Open() takes a report body apart as the
// gateway would: Base64, AES-128-CBC with the build's key and vector, the outer record, its
// signature checked against the fusion application key, and the inner record unescaped and its keys
// unscrambled. Bounded: at most maxConnections connections, a lifetime, and an I/O time-out per
// connection; Stop (or the destructor) joins its thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Game::SDK::Testing {

class ReviewGateway {
public:
    struct Request {
        std::string method, path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    // What a body holds, as the gateway reads it.
    struct Report {
        bool ok = false;
        std::string error;
        std::vector<std::pair<std::string, std::string>> outer;  // in order, "sig" last
        std::string signatureText;                               // what the gateway signs
        bool signatureValid = false;
        std::string innerText;                                   // "d" unescaped, "[AND]" still in place
        std::vector<std::pair<std::string, std::string>> inner;  // keys unscrambled, in order
        std::vector<std::string> scrambledKeys;
    };

    explicit ReviewGateway(int status = 200, int maxConnections = 8,
                           std::chrono::milliseconds lifetime = std::chrono::seconds(30));
    ~ReviewGateway();
    ReviewGateway(const ReviewGateway&) = delete;
    ReviewGateway& operator=(const ReviewGateway&) = delete;

    bool Start();
    void Stop();
    // "http://127.0.0.1:<port>"
    std::string Base() const;
    std::vector<Request> requests() const;
    bool WaitForRequests(size_t n, std::chrono::milliseconds deadline) const;

    static Report Open(const std::string& body, const std::string& fusionAppKey);
    static std::string Unescape(const std::string& text);

private:
    void Loop();
    void Serve(int fd);

    int status_;
    int maxConnections_;
    std::chrono::milliseconds lifetime_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::vector<Request> requests_;
};

}  // namespace Game::SDK::Testing
