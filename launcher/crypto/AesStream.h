// AesStream: AES (ECB or CBC, PKCS7) over data that arrives in chunks, such as a download body or a file
// read piece by piece. Chunks may have any size; the stream carries partial blocks across calls, so the
// concatenated output equals the one-shot Aes result for the same bytes. Encrypting, Update() emits
// whole blocks and Finish() the padded last one. Decrypting, Update() holds back the last block until
// Finish() checks its padding; when Finish() fails (wrong key, cut or altered data) everything emitted
// so far must be discarded. Key and IV rules are those of Aes. One stream belongs to one thread.
//
//   auto stream = AesStream::Create(CipherDirection::Decrypt, AesMode::Ecb, key);
//   Bytes plain;
//   for (chunk : chunks) if (!stream->Update(chunk, plain)) ...;   // appends to `plain`
//   if (!stream->Finish(plain)) ... stream->LastError() ...;
#pragma once

#include <optional>
#include <string>

#include "launcher/crypto/Aes.h"
#include "launcher/crypto/EvpCipher.h"
#include "launcher/crypto/StreamTransform.h"

namespace Game::Crypto {

class AesStream final : public StreamTransform {
public:
    // nullopt (with a reason) for a key that is not 16, 24 or 32 bytes, or a CBC IV that is not 16.
    static std::optional<AesStream> Create(CipherDirection direction, AesMode mode, ByteView key,
                                           ByteView iv = {}, std::string* error = nullptr);

    bool Update(ByteView in, Bytes& out) override { return cipher_.Update(in, out); }
    bool Finish(Bytes& out) override { return cipher_.Finish(out); }
    const std::string& LastError() const override { return cipher_.LastError(); }

private:
    explicit AesStream(EvpCipher cipher) : cipher_(std::move(cipher)) {}
    EvpCipher cipher_;
};

}  // namespace Game::Crypto
