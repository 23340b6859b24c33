// XorStream: the resource XOR over a stream fed in chunks, keeping the key position between calls, as
// the download handler needs. Apply() works in place; as a StreamTransform (for FileTransform) Update()
// appends the transformed copy and Finish() has nothing to add. An empty key leaves bytes unchanged.
// One stream belongs to one thread.
#pragma once

#include <cstdint>
#include <string>

#include "launcher/crypto/StreamTransform.h"

namespace Game::Crypto {

class XorStream final : public StreamTransform {
public:
    explicit XorStream(ByteView key, std::uint64_t startOffset = 0)
        : key_(key.begin(), key.end()), offset_(startOffset) {}

    // XORs `chunk` in place as the next piece of the stream.
    void Apply(MutableByteView chunk);
    // Bytes seen so far (plus the start offset): the key offset of the next chunk.
    std::uint64_t Offset() const { return offset_; }
    void Reset(std::uint64_t offset = 0) { offset_ = offset; }

    bool Update(ByteView in, Bytes& out) override;
    bool Finish(Bytes&) override { return true; }
    const std::string& LastError() const override { return error_; }

private:
    Bytes key_;
    std::uint64_t offset_;
    std::string error_;  // XOR never fails; kept for the interface
};

}  // namespace Game::Crypto
