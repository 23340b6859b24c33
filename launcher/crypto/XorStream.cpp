#include "launcher/crypto/XorStream.h"

#include "launcher/crypto/Xor.h"

namespace Game::Crypto {

void XorStream::Apply(MutableByteView chunk) {
    Xor::ApplyAt(chunk, key_, offset_);
    offset_ += chunk.size();
}

bool XorStream::Update(ByteView in, Bytes& out) {
    const std::size_t base = out.size();
    out.insert(out.end(), in.begin(), in.end());
    Apply(MutableByteView(out).subspan(base));
    return true;
}

}  // namespace Game::Crypto
