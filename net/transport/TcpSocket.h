// A blocking TCP client socket over IPv4 or IPv6 with the transport's options (send and receive
// time limits, no-delay, buffer sizes), a cancellable connect, the count of received bytes not yet
// read, exact receives and whole sends. Shutdown wakes a thread blocked in it from another thread;
// the descriptor itself is closed only when the last owner lets go, so no thread ever uses a
// descriptor number that was already reused.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Game::Vek {

enum class AddressFamily { InterNetwork = 2, InterNetworkV6 = 23 };
const char* AddressFamilyName(AddressFamily f);

class TcpSocket {
public:
    explicit TcpSocket(AddressFamily family) : family_(family) {}
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves and connects; gives up when `cancel` becomes true. False with a message on failure.
    bool Connect(const std::string& host, int port, const std::atomic<bool>& cancel, std::string* error);
    bool connected() const { return connected_.load(); }
    void SetNoDelay();

    // Bytes received and not yet read; -1 when the socket is broken.
    int Available() const;
    // Receives exactly n bytes (blocking up to the receive limit per call); false on failure.
    bool ReceiveExact(uint8_t* out, size_t n, std::string* error);
    // Sends all n bytes; false on failure.
    bool SendAll(const uint8_t* data, size_t n, std::string* error);
    // Wakes blocked calls and makes every later call fail.
    void Shutdown();

private:
    AddressFamily family_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> connected_{false};
    std::atomic<bool> shut_{false};
};

}  // namespace Game::Vek
