// A minimal HTTP/1.1 responder on a loopback port that serves one file at one path: a GET of that
// path gets 200 with Content-Length and the bytes, any other path 404, any other method 405, a
// request that is not HTTP 400. Every response closes the connection. Connections are served one at
// a time on the server's own thread, each bounded in time; Stop (or destruction) joins the thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vessa::demo {

class HttpFileServer {
public:
    using Say = std::function<void(const std::string&)>;

    // `say` gets one line per request (from the server's thread).
    HttpFileServer(std::string path, std::vector<uint8_t> bytes, Say say);
    ~HttpFileServer();
    HttpFileServer(const HttpFileServer&) = delete;
    HttpFileServer& operator=(const HttpFileServer&) = delete;

    bool Start();
    void Stop();
    int port() const { return port_; }
    // How many times the whole file was sent.
    int served() const { return served_; }

private:
    void Serve();
    void Answer(int fd);

    std::string path_;
    std::vector<uint8_t> bytes_;
    Say say_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace vessa::demo
