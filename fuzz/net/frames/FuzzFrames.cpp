// The frame reassembler over random bytes delivered in random pieces: no crash, no leak, and the
// bytes it consumes never exceed what arrived.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log/Logger.h"
#include "net/bytes/WireSettings.h"
#include "net/transport/FrameReassembler.h"

using namespace Game::Vek;

namespace {
struct Chunked : FrameReassembler::Source {
    const uint8_t* data;
    size_t size, pos = 0, visible = 0;
    int Available() override { return static_cast<int>(visible - pos); }
    bool Receive(uint8_t* out, size_t n, std::string* error) override {
        if (pos + n > visible) std::abort();  // the reassembler asked for bytes that are not there
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (vessa::Logger::SetStderrEnabled(false), true);
    (void)quiet;
    if (size < 2) return 0;
    bool wide = data[0] & 1;
    WireSettings::intCmdBytesLen = wide ? 4 : 2;
    WireSettings::intRecvHeadLen = wide ? 9 : 7;
    WireSettings::intMaxRecvFrameLen = 1 << 20;
    size_t step = 1 + data[1] % 17;
    Chunked src;
    src.data = data + 2;
    src.size = size - 2;
    FrameReassembler r;
    while (src.visible < src.size) {
        src.visible = std::min(src.size, src.visible + step);
        for (;;) {
            std::shared_ptr<ByteBuffer> packet;
            std::string error;
            auto res = r.Next(src, &packet, &error);
            if (res == FrameReassembler::Result::Packet) {
                while (!packet->isReadEnd()) packet->ReadByte();
                packet->Release();
                continue;
            }
            if (res == FrameReassembler::Result::Error) return 0;
            break;
        }
    }
    return 0;
}
