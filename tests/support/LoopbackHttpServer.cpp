#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TestCertificates.h"

namespace vessa::test {

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

int Listen(int family, uint16_t port) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    int rc;
    if (family == AF_INET) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        a.sin6_addr = in6addr_loopback;
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (rc != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint16_t PortOf(int fd) {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
    if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
}

// One connection's byte stream, plain or TLS.
struct Conn {
    int fd;
    SSL* ssl;
    bool Write(std::string_view s) {
        while (!s.empty()) {
            int n = ssl ? SSL_write(ssl, s.data(), static_cast<int>(s.size()))
                        : static_cast<int>(::send(fd, s.data(), s.size(), MSG_NOSIGNAL));
            if (n <= 0) return false;
            s.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    int Read(char* buf, size_t n) {
        return ssl ? SSL_read(ssl, buf, static_cast<int>(n)) : static_cast<int>(::recv(fd, buf, n, 0));
    }
};

std::vector<std::string_view> Split(std::string_view body, int pieces) {
    std::vector<std::string_view> out;
    size_t n = static_cast<size_t>(std::max(pieces, 1));
    size_t size = (body.size() + n - 1) / n;
    for (size_t off = 0; off < body.size(); off += size) out.push_back(body.substr(off, size));
    return out;
}

}  // namespace

struct LoopbackHttpServer::Tls {
    TestCertificates certs;
    SSL_CTX* ctx = nullptr;
    ~Tls() {
        if (ctx) SSL_CTX_free(ctx);
    }
};

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(Options{}) {}

LoopbackHttpServer::LoopbackHttpServer(Options options) : options_(options) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    if (!caDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(caDir_, ec);
    }
}

void LoopbackHttpServer::AddRoute(HttpRoute route) {
    std::lock_guard lock(mu_);
    std::string path = route.path;
    routes_[path] = std::move(route);
}

bool LoopbackHttpServer::Start() {
    if (acceptThread_.joinable()) return true;
    // Writes to a peer that already left must not kill the test process (TLS writes go through
    // write(2), which cannot be told MSG_NOSIGNAL).
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.tls) {
        tls_ = std::make_unique<Tls>();
        tls_->certs = TestCertificates::Make();
        char tmpl[] = "/tmp/vessa-tls-XXXXXX";
        const char* dir = ::mkdtemp(tmpl);
        if (!tls_->certs.ok() || !dir) return false;
        caDir_ = dir;
        caPath_ = caDir_ + "/ca.pem";
        if (!tls_->certs.WriteCaPem(caPath_)) return false;
        tls_->ctx = SSL_CTX_new(TLS_server_method());
        if (!tls_->ctx || SSL_CTX_use_certificate(tls_->ctx, tls_->certs.server.get()) != 1 ||
            SSL_CTX_use_PrivateKey(tls_->ctx, tls_->certs.serverKey.get()) != 1)
            return false;
    }
    listen4_ = Listen(AF_INET, 0);
    if (listen4_ < 0) return false;
    port_ = PortOf(listen4_);
    listen6_ = Listen(AF_INET6, port_);
    if (listen6_ < 0) listen6_ = Listen(AF_INET6, 0);  // the same port may be taken on ::1
    portV6_ = listen6_ >= 0 ? PortOf(listen6_) : 0;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void LoopbackHttpServer::AcceptLoop() {
    auto deadline = std::chrono::steady_clock::now() + options_.lifetime;
    int accepted = 0;
    while (!stop_ && accepted < options_.maxConnections && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2];
        int n = 0;
        fds[n++] = {listen4_, POLLIN, 0};
        if (listen6_ >= 0) fds[n++] = {listen6_, POLLIN, 0};
        if (::poll(fds, static_cast<nfds_t>(n), 50) <= 0) continue;
        for (int i = 0; i < n && accepted < options_.maxConnections; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            int c = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++accepted;
            connections_.fetch_add(1);
            timeval tv{};
            tv.tv_sec = static_cast<time_t>(options_.ioTimeout.count() / 1000);
            tv.tv_usec = static_cast<suseconds_t>((options_.ioTimeout.count() % 1000) * 1000);
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            bool v6 = fds[i].fd == listen6_;
            std::lock_guard lock(mu_);
            openFds_.push_back(c);
            workers_.emplace_back([this, c, v6] { Serve(c, v6); });
        }
    }
    ::close(listen4_);
    if (listen6_ >= 0) ::close(listen6_);
    listen4_ = listen6_ = -1;
    acceptEnded_ = true;
}

bool LoopbackHttpServer::Pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mu_);
    return !cv_.wait_for(lock, d, [this] { return stop_.load(); });
}

void LoopbackHttpServer::Serve(int fd, bool ipv6) {
    Conn conn{fd, nullptr};
    bool abortive = false;
    if (tls_) {
        conn.ssl = SSL_new(tls_->ctx);
        SSL_set_fd(conn.ssl, fd);
        if (SSL_accept(conn.ssl) != 1) {
            ERR_clear_error();
            SSL_free(conn.ssl);
            conn.ssl = nullptr;
            abortive = true;  // the client refused the certificate, most likely
        }
    }
    std::string head;
    if (!abortive) {
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            int n = conn.Read(buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
    }
    size_t end = head.find("\r\n\r\n");
    if (!abortive && end != std::string::npos) {
        HttpRequestRecord rec;
        rec.ipv6 = ipv6;
        std::string_view h(head.data(), end);
        size_t eol = h.find("\r\n");
        std::string_view line = h.substr(0, eol);
        size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
        if (sp1 != std::string_view::npos && sp2 > sp1) {
            rec.method = std::string(line.substr(0, sp1));
            rec.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
        }
        while (eol != std::string_view::npos) {
            size_t next = h.find("\r\n", eol + 2);
            std::string_view hl =
                h.substr(eol + 2, next == std::string_view::npos ? std::string_view::npos : next - eol - 2);
            if (size_t colon = hl.find(':'); colon != std::string_view::npos) {
                std::string name(hl.substr(0, colon));
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                std::string_view value = hl.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                rec.headers[name] = std::string(value);
            }
            eol = next;
        }
        // A request body (Content-Length framing only), up to 16 MiB.
        if (auto cl = rec.headers.find("content-length"); cl != rec.headers.end()) {
            size_t want = std::min<size_t>(std::strtoull(cl->second.c_str(), nullptr, 10), 16u << 20);
            rec.body = head.substr(end + 4);
            char buf[4096];
            while (rec.body.size() < want) {
                int n = conn.Read(buf, sizeof buf);
                if (n <= 0) break;
                rec.body.append(buf, static_cast<size_t>(n));
            }
        }
        HttpRoute route;
        std::string path = rec.target.substr(0, rec.target.find('?'));
        {
            std::lock_guard lock(mu_);
            auto it = routes_.find(path);
            if (it != routes_.end())
                route = it->second;
            else {
                route.path = path;
                route.status = 404;
                route.body = "not found";
            }
            requests_.push_back(std::move(rec));
        }
        cv_.notify_all();

        std::string resp = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
        for (auto& [k, v] : route.headers) resp += k + ": " + v + "\r\n";
        if (route.mode == HttpRoute::Body::Chunked)
            resp += "Transfer-Encoding: chunked\r\n";
        else if (route.mode != HttpRoute::Body::NoLength)
            resp += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
        resp += "Connection: close\r\n\r\n";
        bool ok = conn.Write(resp);
        std::string_view body = route.body;
        if (route.mode == HttpRoute::Body::AbortMidBody)
            body = body.substr(0, std::min(route.abortAfter, body.size()));
        auto pieces = Split(body, route.pieces);
        for (size_t i = 0; ok && i < pieces.size(); ++i) {
            if (i > 0 && route.pause.count() > 0 && !Pause(route.pause)) ok = false;
            if (!ok) break;
            if (route.mode == HttpRoute::Body::Chunked) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", pieces[i].size());
                ok = conn.Write(size) && conn.Write(pieces[i]) && conn.Write("\r\n");
            } else {
                ok = conn.Write(pieces[i]);
            }
        }
        if (ok && route.mode == HttpRoute::Body::Chunked) ok = conn.Write("0\r\n\r\n");
        abortive = !ok || route.mode == HttpRoute::Body::AbortMidBody;
    }
    if (conn.ssl) {
        if (!abortive) SSL_shutdown(conn.ssl);  // an aborted body ends without close_notify
        SSL_free(conn.ssl);
    }
    {
        std::lock_guard lock(mu_);
        std::erase(openFds_, fd);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

void LoopbackHttpServer::Stop() {
    stop_ = true;
    cv_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    acceptEnded_ = true;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mu_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string LoopbackHttpServer::UrlV6(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://[::1]:" + std::to_string(portV6_) + std::string(path);
}

std::vector<HttpRequestRecord> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mu_);
    return requests_;
}

bool LoopbackHttpServer::WaitForRequests(size_t n, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, deadline, [&] { return requests_.size() >= n; });
}

}  // namespace vessa::test
