// fuzz_net_frames: the frame reassembler over random bytes. The same bytes are delivered twice: all at
// once, and in random pieces (sizes from the input, an empty piece included). Both deliveries must give
// the same packets (command and body, in order), the same error (or none), consume the same number of
// bytes and end in the same pending state; the reassembler may never ask for bytes that have not
// arrived, and nothing may leak.
//
// Input: byte 0 picks the header form (bit 0) and the receive cap (bit 1); byte 1 the number of piece
// sizes that follow; the rest is the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log/Logger.h"
#include "net/bytes/WireSettings.h"
#include "net/transport/FrameReassembler.h"
#include "fuzz/FuzzCheck.h"

using namespace Game::Vek;

namespace {
struct Chunked : FrameReassembler::Source {
    const uint8_t* data = nullptr;
    size_t size = 0, pos = 0, visible = 0;
    int Available() override { return static_cast<int>(visible - pos); }
    bool Receive(uint8_t* out, size_t n, std::string*) override {
        FUZZ_CHECK(pos + n <= visible);  // the reassembler asked for bytes that are not there
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
};

struct Transcript {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> packets;
    std::string error;
    bool failed = false, pending = false;
    size_t consumed = 0;
    bool operator==(const Transcript&) const = default;
};

// Feeds the stream in pieces of `sizes` (cycled); after each piece, steps until the reassembler makes
// no more progress.
Transcript Deliver(const uint8_t* data, size_t size, const std::vector<size_t>& sizes) {
    Transcript t;
    Chunked src;
    src.data = data;
    src.size = size;
    FrameReassembler r;
    size_t piece = 0;
    while (!t.failed) {
        for (;;) {
            std::shared_ptr<ByteBuffer> packet;
            std::string error;
            size_t before = src.pos;
            auto res = r.Next(src, &packet, &error);
            if (res == FrameReassembler::Result::Packet) {
                std::vector<uint8_t> body;
                while (!packet->isReadEnd()) body.push_back(packet->ReadByte());
                FUZZ_CHECK(body.size() == static_cast<size_t>(packet->intReadDataSize()));
                t.packets.emplace_back(packet->intCmd(), std::move(body));
                packet->Release();
                continue;
            }
            if (res == FrameReassembler::Result::Error) {
                t.failed = true;
                t.error = error;
                break;
            }
            if (src.pos == before) break;  // an empty reserved frame consumes bytes and gives nothing
        }
        if (src.visible == src.size) break;
        src.visible = std::min(src.size, src.visible + sizes[piece++ % sizes.size()]);
    }
    t.pending = r.pending();
    t.consumed = src.pos;
    FUZZ_CHECK(src.pos <= src.size);
    return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (vessa::Logger::SetStderrEnabled(false), true);
    (void)quiet;
    if (size < 2) return 0;
    bool wide = data[0] & 1;
    WireSettings::intCmdBytesLen = wide ? 4 : 2;
    WireSettings::intRecvHeadLen = wide ? 9 : 7;
    WireSettings::intMaxRecvFrameLen = (data[0] & 2) ? 64 : 1 << 20;
    size_t count = data[1] % 8;
    size_t at = 2;
    std::vector<size_t> sizes;
    for (size_t i = 0; i < count && at < size; ++i) sizes.push_back(data[at++] % 40);
    sizes.push_back(1);  // at least one piece that makes progress
    const uint8_t* stream = data + at;
    size_t len = size - at;
    Transcript whole = Deliver(stream, len, {len + 1});
    Transcript pieces = Deliver(stream, len, sizes);
    FUZZ_CHECK(whole == pieces);
    return 0;
}
