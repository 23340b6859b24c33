#include "net/transport/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Game::Vek {

const char* AddressFamilyName(AddressFamily f) {
    return f == AddressFamily::InterNetworkV6 ? "InterNetworkV6" : "InterNetwork";
}

namespace {
std::string Errno(const char* what, int e) { return std::string(what) + ": " + std::strerror(e); }

void SetOptions(int fd) {
    timeval tv{1, 0};  // 1000 ms send and receive limits
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int snd = 65536, rcv = 262144;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &snd, sizeof snd);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof rcv);
}
}  // namespace

TcpSocket::~TcpSocket() {
    int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

bool TcpSocket::Connect(const std::string& host, int port, const std::atomic<bool>& cancel, std::string* error) {
    addrinfo hints{};
    hints.ai_family = family_ == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
    if (rc != 0 || !res) {
        if (error) *error = "No such host is known: " + host + " (" + gai_strerror(rc) + ")";
        return false;
    }
    std::string last = "connect failed";
    bool ok = false;
    for (addrinfo* ai = res; ai && !ok && !cancel && !shut_; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            last = Errno("socket", errno);
            continue;
        }
        SetOptions(fd);
        int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int c = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (c != 0 && errno != EINPROGRESS) {
            last = Errno("connect", errno);
            ::close(fd);
            continue;
        }
        // Wait in short slices so a close or disconnect can cancel the connect promptly.
        while (c != 0 && !cancel && !shut_) {
            pollfd p{fd, POLLOUT, 0};
            int n = ::poll(&p, 1, 50);
            if (n < 0 && errno != EINTR) break;
            if (n > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err == 0) c = 0;
                else {
                    last = Errno("connect", err);
                    break;
                }
            }
        }
        if (c != 0) {
            if (cancel || shut_) last = "connect cancelled";
            ::close(fd);
            continue;
        }
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);  // blocking mode from here on
        fd_ = fd;
        if (shut_) ::shutdown(fd, SHUT_RDWR);
        connected_ = !shut_;
        ok = connected_;
    }
    freeaddrinfo(res);
    if (!ok && error) *error = last;
    return ok;
}

void TcpSocket::SetNoDelay() {
    int fd = fd_;
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int TcpSocket::Available() const {
    int fd = fd_;
    if (fd < 0 || shut_) return -1;
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0) return -1;
    return n;
}

bool TcpSocket::ReceiveExact(uint8_t* out, size_t n, std::string* error) {
    size_t got = 0;
    while (got < n) {
        int fd = fd_;
        if (fd < 0 || shut_) {
            if (error) *error = "socket closed";
            return false;
        }
        ssize_t r = ::recv(fd, out + got, n - got, 0);
        if (r == 0) {
            if (error) *error = "connection closed by the peer";
            return false;
        }
        if (r < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Errno("recv", errno);
            return false;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

bool TcpSocket::SendAll(const uint8_t* data, size_t n, std::string* error) {
    size_t sent = 0;
    while (sent < n) {
        int fd = fd_;
        if (fd < 0 || shut_ || !connected_) {
            if (error) *error = "The socket is not connected";
            return false;
        }
        ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Errno("send", errno);
            return false;
        }
        sent += static_cast<size_t>(r);
    }
    return true;
}

void TcpSocket::Shutdown() {
    shut_ = true;
    connected_ = false;
    int fd = fd_;
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace Game::Vek
