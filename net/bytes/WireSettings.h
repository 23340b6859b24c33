// The script-settable settings of the game wire (static fields of TcpLuaSocket to the scripts):
// header and prefix widths, receive limits and the reader's pause. They are read on every frame
// and every read, on the main thread and by the threaded client's reader, so they are atomics.
#pragma once

#include <atomic>

namespace Game::Vek {

struct WireSettings {
    static inline std::atomic<bool> _converIPv6{true};
    static inline std::atomic<int> intRecvHeadLen{7};
    static inline std::atomic<int> intSendHeadLen{4};
    static inline std::atomic<int> intCmdBytesLen{2};
    static inline std::atomic<int> intSendBytesLen{2};
    static inline std::atomic<int> intStringMaxLen{2};
    static inline std::atomic<int> intBytesDataMaxLen{2};
    static inline std::atomic<int> minReceivePerFrame{-1};
    static inline std::atomic<int> maxReceivePerFrame{-1};
    static inline std::atomic<int> intThreadSleepTime{30};
    // Largest server frame accepted (header included); a larger announced length is a broken
    // connection, never an allocation. Generous by default.
    static inline std::atomic<int> intMaxRecvFrameLen{16 * 1024 * 1024};

    static void ResetDefaults() {
        _converIPv6 = true;
        intRecvHeadLen = 7;
        intSendHeadLen = 4;
        intCmdBytesLen = 2;
        intSendBytesLen = 2;
        intStringMaxLen = 2;
        intBytesDataMaxLen = 2;
        minReceivePerFrame = -1;
        maxReceivePerFrame = -1;
        intThreadSleepTime = 30;
        intMaxRecvFrameLen = 16 * 1024 * 1024;
    }
};

}  // namespace Game::Vek
