#include "app/demoserver/HttpFileServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "app/demoserver/Loopback.h"
#include "app/demoserver/ServerWire.h"

namespace vessa::demo {

namespace {

using Clock = std::chrono::steady_clock;

// One slow or silent client must not hold the file from the next one for long.
constexpr auto kPerConnection = std::chrono::seconds(10);
constexpr size_t kMaxRequestHead = 16 * 1024;

std::string Head(const char* status, size_t length, const char* type, const char* extra = "") {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n" + extra + "\r\n";
}

// A whole short answer with a text body.
std::string Short(const char* status, const std::string& body, const char* extra = "") {
    return Head(status, body.size(), "text/plain", extra) + body;
}

}  // namespace

HttpFileServer::HttpFileServer(std::string path, std::vector<uint8_t> bytes, Say say)
    : path_(std::move(path)), bytes_(std::move(bytes)), say_(std::move(say)) {}

HttpFileServer::~HttpFileServer() {
    Stop();
}

bool HttpFileServer::Start() {
    if (thread_.joinable()) return true;
    listenFd_ = Loopback::Listen(&port_);
    if (listenFd_ < 0) return false;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void HttpFileServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    Loopback::Close(listenFd_);
}

void HttpFileServer::Serve() {
    while (!stop_) {
        // The far deadline only bounds one accept; the loop ends when stop is raised.
        int fd = Loopback::Accept(listenFd_, Clock::now() + std::chrono::seconds(1), &stop_);
        if (fd < 0) continue;
        Answer(fd);
        Loopback::Close(fd);
    }
}

void HttpFileServer::Answer(int fd) {
    auto deadline = Clock::now() + kPerConnection;
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestHead) {
        char buf[2048];
        pollfd p{fd, POLLIN, 0};
        if (Clock::now() >= deadline || stop_) return;
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) return;
        request.append(buf, static_cast<size_t>(k));
    }

    std::string line = request.substr(0, request.find("\r\n"));
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    std::string method = line.substr(0, sp1);
    std::string target = sp2 == std::string::npos ? "" : line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string version = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
    std::string pathOnly = target.substr(0, target.find('?'));

    std::string head;
    bool withFile = false;
    if (request.find("\r\n\r\n") == std::string::npos || version.rfind("HTTP/1.", 0) != 0 || target.empty()) {
        head = Short("400 Bad Request", "bad request\n");
        say_("http: bad request");
    } else if (method != "GET") {
        head = Short("405 Method Not Allowed", "not allowed\n", "Allow: GET\r\n");
        say_("http: " + method + " " + pathOnly + ": 405");
    } else if (pathOnly != path_) {
        head = Short("404 Not Found", "not found\n");
        say_("http: GET " + pathOnly + ": 404");
    } else {
        head = Head("200 OK", bytes_.size(), "application/octet-stream");
        withFile = true;
        // Said before sending, so the line comes before anything the client does with the file.
        say_("http: GET " + pathOnly + ": 200 (" + std::to_string(bytes_.size()) + " bytes)");
    }
    if (!ServerWire::SendAll(fd, reinterpret_cast<const uint8_t*>(head.data()), head.size(), deadline))
        return;
    if (withFile) {
        if (!ServerWire::SendAll(fd, bytes_, deadline)) return;
        ++served_;
    }
    // Half-close and let the client read to the end before the socket goes, so nothing unread on
    // our side turns the close into a reset that could cut the response short.
    ::shutdown(fd, SHUT_WR);
    auto drainUntil = std::min(deadline, Clock::now() + std::chrono::seconds(2));
    while (Clock::now() < drainUntil && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char sink[512];
        if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
}

}  // namespace vessa::demo
