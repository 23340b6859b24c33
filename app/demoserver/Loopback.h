// Listening and accepting on 127.0.0.1 for the demo server's two ports: an ephemeral port bound
// and listened on, and one accept that waits no longer than its deadline (or a raised stop flag).
#pragma once

#include <atomic>
#include <chrono>

namespace vessa::demo {

class Loopback {
public:
    // A listening socket on 127.0.0.1 and an ephemeral port (written to `*port`), or -1.
    static int Listen(int* port);
    // The next connection, or -1 at the deadline or once `stop` is raised.
    static int Accept(int listenFd, std::chrono::steady_clock::time_point deadline,
                      const std::atomic<bool>* stop = nullptr);
    static void Close(int& fd);
};

}  // namespace vessa::demo
