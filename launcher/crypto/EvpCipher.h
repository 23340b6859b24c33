// EvpCipher: one OpenSSL block-cipher stream (AES or DES, any mode) with PKCS7 padding, appending its
// output to byte buffers. It carries the module's stream rules: output may lag the input by up to one
// block, Finish() checks the padding when decrypting, and a failed or finished stream refuses further
// work. Internal to the crypto module; AesStream and Des are its public faces.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "launcher/crypto/Bytes.h"

struct evp_cipher_st;
struct evp_cipher_ctx_st;

namespace Game::Crypto {

class EvpCipher {
public:
    // `key` and `iv` must already have the sizes the cipher wants; `iv` is ignored by ECB ciphers.
    static std::optional<EvpCipher> Create(const evp_cipher_st* cipher, bool encrypt, ByteView key,
                                           ByteView iv, std::string* error);

    EvpCipher(EvpCipher&&) noexcept = default;
    EvpCipher& operator=(EvpCipher&&) noexcept = default;

    bool Update(ByteView in, Bytes& out);
    bool Finish(Bytes& out);
    const std::string& LastError() const { return error_; }

    // Runs a whole buffer through a new stream: the one-shot form of every cipher here.
    static std::optional<Bytes> Run(const evp_cipher_st* cipher, bool encrypt, ByteView key, ByteView iv,
                                    ByteView data, std::string* error);

private:
    struct CtxDeleter {
        void operator()(evp_cipher_ctx_st* ctx) const;
    };
    enum class State { Open, Finished, Failed };

    EvpCipher() = default;
    bool Usable();
    bool Fail(const char* what);

    std::unique_ptr<evp_cipher_ctx_st, CtxDeleter> ctx_;
    State state_ = State::Open;
    bool encrypt_ = true;
    std::string error_;
};

}  // namespace Game::Crypto
