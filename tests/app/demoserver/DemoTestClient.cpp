#include "tests/app/demoserver/DemoTestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "app/demoserver/ServerWire.h"
#include "net/bytes/ByteArrayHelper.h"

namespace vessa::demo::test {

namespace {

int ConnectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }
    if (fd >= 0) ::close(fd);
    return -1;
}

bool ReadUntilClosed(int fd, std::vector<uint8_t>* out) {
    auto deadline = std::chrono::steady_clock::now() + DemoTestClient::kWait;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        uint8_t buf[4096];
        ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) return true;
        out->insert(out->end(), buf, buf + k);
    }
    return false;
}

}  // namespace

bool DemoTestClient::Connect(int port) {
    Close();
    fd_ = ConnectLoopback(port);
    return fd_ >= 0;
}

bool DemoTestClient::Send(uint32_t cmd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame(4 + body.size());
    ByteArrayHelper::PutBE(frame.data(), body.size() + 4, 2);
    ByteArrayHelper::PutBE(frame.data() + 2, cmd, 2);
    std::copy(body.begin(), body.end(), frame.begin() + 4);
    return ServerWire::SendAll(fd_, frame, std::chrono::steady_clock::now() + kWait);
}

std::optional<ServerFrameIn> DemoTestClient::Read() {
    auto deadline = std::chrono::steady_clock::now() + kWait;
    uint8_t head[7];
    if (!ServerWire::ReadExact(fd_, head, sizeof head, deadline)) return std::nullopt;
    auto total = static_cast<uint32_t>(ByteArrayHelper::GetBE(head, 4));
    if (total < sizeof head || total > (1u << 24)) return std::nullopt;
    ServerFrameIn f;
    f.cmd = static_cast<uint32_t>(ByteArrayHelper::GetBE(head + 4, 2));
    f.flag = head[6];
    f.raw.resize(total - sizeof head);
    if (!f.raw.empty() && !ServerWire::ReadExact(fd_, f.raw.data(), f.raw.size(), deadline))
        return std::nullopt;
    f.body = f.raw;
    if (f.flag == 1) {
        f.body.resize(1 << 20);
        uLongf n = f.body.size();
        f.inflated = uncompress(f.body.data(), &n, f.raw.data(), static_cast<uLong>(f.raw.size())) == Z_OK;
        f.body.resize(f.inflated ? n : 0);
    }
    return f;
}

bool DemoTestClient::ReadToEnd(std::vector<uint8_t>* out) {
    return ReadUntilClosed(fd_, out);
}

void DemoTestClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<HttpReply> DemoTestClient::HttpGet(int port, const std::string& path,
                                                 const std::string& method) {
    int fd = ConnectLoopback(port);
    if (fd < 0) return std::nullopt;
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::vector<uint8_t> bytes;
    bool sent = ServerWire::SendAll(fd, reinterpret_cast<const uint8_t*>(request.data()), request.size(),
                                    std::chrono::steady_clock::now() + kWait);
    bool closed = sent && ReadUntilClosed(fd, &bytes);
    ::close(fd);
    std::string text(bytes.begin(), bytes.end());
    size_t end = text.find("\r\n\r\n");
    if (!closed || end == std::string::npos || text.rfind("HTTP/1.1 ", 0) != 0) return std::nullopt;
    HttpReply reply;
    reply.status = std::atoi(text.c_str() + 9);
    size_t at = text.find("\r\n") + 2;
    while (at < end) {
        size_t eol = text.find("\r\n", at);
        std::string line = text.substr(at, eol - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            size_t value = line.find_first_not_of(' ', colon + 1);
            reply.headers[name] = value == std::string::npos ? "" : line.substr(value);
        }
        at = eol + 2;
    }
    reply.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(end + 4), bytes.end());
    return reply;
}

}  // namespace vessa::demo::test
