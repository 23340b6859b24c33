// Splits the server byte stream into frames: reads a header only when all its bytes are there,
// gathers a body across any number of steps, inflates compressed bodies (capped) and wraps each
// body in a pooled read buffer. A header announcing less than the header length, more than
// WireSettings::intMaxRecvFrameLen, or command 0 with a body, and a body that does not inflate,
// are errors: the connection is broken, nothing is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/bytes/ByteBuffer.h"

namespace Game::Vek {

class FrameReassembler {
public:
    // Where the bytes come from: a socket, or a test's buffer.
    struct Source {
        virtual ~Source() = default;
        virtual int Available() = 0;  // -1: broken
        virtual bool Receive(uint8_t* out, size_t n, std::string* error) = 0;
    };
    enum class Result { NeedMore, Packet, Error };

    ~FrameReassembler() { Reset(); }

    // One step of the receive loop. Packet sets *packet; Error sets *error.
    Result Next(Source& src, std::shared_ptr<ByteBuffer>* packet, std::string* error);
    // Gives a pending body array back to the pool and forgets the pending frame.
    void Reset();
    bool pending() const { return m_intCmd != 0; }

private:
    bool m_isZip = false;
    uint32_t m_intCmd = 0;
    int m_intBodyLen = 0;
    vessa::ByteArray m_recvBody;
    int m_recvOffset = 0;
    int m_recvSize = 0;
};

}  // namespace Game::Vek
