// StreamTransform: the interface of a byte transform fed in chunks (a cipher stream, a XOR stream).
// Update() turns one input chunk into output bytes and appends them to `out`; a block cipher may hold
// back a partial block, so the output of one call can be shorter or longer than its input. Finish()
// appends what was held back and ends the stream. After a failure, or after Finish(), every further
// call fails. Output appended before a failed Finish() must be treated as invalid by the caller (a
// decryptor only learns at the end that the padding, and so the key, was wrong). FileTransform drives
// any StreamTransform over files.
#pragma once

#include <string>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

class StreamTransform {
public:
    virtual ~StreamTransform() = default;

    // Appends the transformed bytes of `in` to `out`. False on failure (LastError() says why).
    virtual bool Update(ByteView in, Bytes& out) = 0;
    // Appends the held-back tail to `out` and ends the stream. False on failure.
    virtual bool Finish(Bytes& out) = 0;
    // The reason of the last failure; empty while nothing failed. Never contains key material.
    virtual const std::string& LastError() const = 0;
};

}  // namespace Game::Crypto
