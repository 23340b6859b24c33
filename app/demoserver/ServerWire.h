// The server side of the game wire, laid out by the current WireSettings: builds server frames (a
// 4-byte total length that counts the header, the command, a flag byte, then the body, one zlib
// stream when the flag is 1), bare headers for deliberately broken frames, and reads one client
// frame (a length prefix of body plus send-header length, the command, the body) from a socket
// under a deadline. The demo game server and the loopback test server share it, so both speak one
// codec. Sends and reads never raise SIGPIPE and never wait past their deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vessa::demo {

struct ClientFrame {
    uint32_t length = 0;  // as sent: payload + send header length
    uint32_t cmd = 0;
    std::vector<uint8_t> payload;
};

class ServerWire {
public:
    using Clock = std::chrono::steady_clock;
    enum class Read { Frame, Closed, TimedOut, Malformed };

    // Width of the command field under the current settings (2 or 4).
    static int CmdWidth();
    // Bytes a server frame header takes: length, command, flag.
    static int HeaderLength() { return 5 + CmdWidth(); }

    static std::vector<uint8_t> Header(int32_t total, uint32_t cmd, uint8_t flag);
    // A whole server frame; `compress` deflates the body with compress2 and sets the flag.
    static std::vector<uint8_t> Frame(uint32_t cmd, const std::vector<uint8_t>& body, bool compress);

    // Reads exactly `n` bytes. False on end of stream (`*closed` set), deadline, or `stop` raised.
    static bool ReadExact(int fd, uint8_t* out, size_t n, Clock::time_point deadline,
                          const std::atomic<bool>* stop = nullptr, bool* closed = nullptr);
    // Reads one client frame. A connection closed before the first byte or inside the frame is
    // Closed; a length prefix shorter than the send header, or absurdly long, is Malformed.
    static Read ReadFrame(int fd, ClientFrame& out, Clock::time_point deadline,
                          const std::atomic<bool>* stop = nullptr);
    // Sends all bytes, waiting for room in the socket under the deadline.
    static bool SendAll(int fd, const uint8_t* data, size_t n, Clock::time_point deadline);
    static bool SendAll(int fd, const std::vector<uint8_t>& bytes, Clock::time_point deadline) {
        return SendAll(fd, bytes.data(), bytes.size(), deadline);
    }
};

}  // namespace vessa::demo
