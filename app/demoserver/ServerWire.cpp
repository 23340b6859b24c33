#include "app/demoserver/ServerWire.h"

#include <poll.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/WireSettings.h"

namespace vessa::demo {

using Game::Vek::WireSettings;

namespace {

// Client frames larger than this are a broken stream, not an allocation.
constexpr int64_t kMaxClientPayload = 1 << 24;
// Waits are cut into slices this long so a raised stop flag is seen promptly.
constexpr long kStopSliceMs = 50;

long MillisLeft(ServerWire::Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ServerWire::Clock::now());
    return left.count();
}

}  // namespace

int ServerWire::CmdWidth() {
    return WireSettings::intCmdBytesLen == 2 ? 2 : 4;
}

std::vector<uint8_t> ServerWire::Header(int32_t total, uint32_t cmd, uint8_t flag) {
    std::vector<uint8_t> h(static_cast<size_t>(HeaderLength()));
    ByteArrayHelper::PutBE(h.data(), static_cast<uint32_t>(total), 4);
    ByteArrayHelper::PutBE(h.data() + 4, cmd, CmdWidth());
    h[4 + CmdWidth()] = flag;
    return h;
}

std::vector<uint8_t> ServerWire::Frame(uint32_t cmd, const std::vector<uint8_t>& body, bool compress) {
    std::vector<uint8_t> payload = body;
    if (compress) {
        uLongf n = compressBound(static_cast<uLong>(body.size()));
        payload.resize(n);
        if (compress2(payload.data(), &n, body.data(), static_cast<uLong>(body.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            return {};
        payload.resize(n);
    }
    auto out = Header(static_cast<int32_t>(HeaderLength() + payload.size()), cmd, compress ? 1 : 0);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool ServerWire::ReadExact(int fd, uint8_t* out, size_t n, Clock::time_point deadline,
                           const std::atomic<bool>* stop, bool* closed) {
    size_t got = 0;
    while (got < n) {
        long left = MillisLeft(deadline);
        if (left <= 0 || (stop && *stop)) return false;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(stop ? std::min(left, kStopSliceMs) : left));
        if (r <= 0) continue;
        ssize_t k = ::recv(fd, out + got, n - got, 0);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) {
            if (closed) *closed = true;
            return false;
        }
        got += static_cast<size_t>(k);
    }
    return true;
}

ServerWire::Read ServerWire::ReadFrame(int fd, ClientFrame& out, Clock::time_point deadline,
                                       const std::atomic<bool>* stop) {
    int lenWidth = WireSettings::intSendBytesLen == 2 ? 2 : 4;
    uint8_t head[8];
    bool closed = false;
    if (!ReadExact(fd, head, static_cast<size_t>(lenWidth + CmdWidth()), deadline, stop, &closed))
        return closed ? Read::Closed : Read::TimedOut;
    out.length = static_cast<uint32_t>(ByteArrayHelper::GetBE(head, lenWidth));
    out.cmd = static_cast<uint32_t>(ByteArrayHelper::GetBE(head + lenWidth, CmdWidth()));
    int64_t payload = static_cast<int64_t>(out.length) - WireSettings::intSendHeadLen;
    if (payload < 0 || payload > kMaxClientPayload) return Read::Malformed;
    out.payload.assign(static_cast<size_t>(payload), 0);
    if (payload > 0 && !ReadExact(fd, out.payload.data(), out.payload.size(), deadline, stop, &closed))
        return closed ? Read::Closed : Read::TimedOut;
    return Read::Frame;
}

bool ServerWire::SendAll(int fd, const uint8_t* data, size_t n, Clock::time_point deadline) {
    size_t off = 0;
    while (off < n) {
        long left = MillisLeft(deadline);
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, static_cast<int>(left));
        if (r <= 0) continue;
        ssize_t k = ::send(fd, data + off, n - off, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (k < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (k <= 0) return false;
        off += static_cast<size_t>(k);
    }
    return true;
}

}  // namespace vessa::demo
