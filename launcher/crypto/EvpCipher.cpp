#include "launcher/crypto/EvpCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

namespace {

// EVP takes int lengths; larger inputs go through in slices of this size.
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;
constexpr std::size_t kMaxBlock = 32;  // EVP_MAX_BLOCK_LENGTH

}  // namespace

void EvpCipher::CtxDeleter::operator()(evp_cipher_ctx_st* ctx) const {
    EVP_CIPHER_CTX_free(ctx);
}

std::optional<EvpCipher> EvpCipher::Create(const evp_cipher_st* cipher, bool encrypt, ByteView key,
                                           ByteView iv, std::string* error) {
    OpenSslError::Clear();
    if (cipher == nullptr) {
        SetError(error, "cipher unavailable");
        return std::nullopt;
    }
    if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher))) {
        SetError(error, "wrong key size (" + std::to_string(key.size()) + " bytes)");
        return std::nullopt;
    }
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher));
    if (ivLength > 0 && iv.size() != ivLength) {
        SetError(error, "wrong initialisation vector size (" + std::to_string(iv.size()) + " bytes, needs " +
                            std::to_string(ivLength) + ")");
        return std::nullopt;
    }
    EvpCipher stream;
    stream.encrypt_ = encrypt;
    stream.ctx_.reset(EVP_CIPHER_CTX_new());
    if (!stream.ctx_ || EVP_CipherInit_ex(stream.ctx_.get(), cipher, nullptr, key.data(),
                                          ivLength > 0 ? iv.data() : nullptr, encrypt ? 1 : 0) != 1) {
        SetError(error, OpenSslError::Take("cipher set-up failed"));
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(stream.ctx_.get(), 1);
    return stream;
}

bool EvpCipher::Usable() {
    if (state_ == State::Open && ctx_) return true;
    if (state_ == State::Finished) error_ = "stream already finished";
    if (!ctx_) error_ = "stream was moved away";
    return false;
}

bool EvpCipher::Fail(const char* what) {
    state_ = State::Failed;
    error_ = OpenSslError::Take(what);
    return false;
}

bool EvpCipher::Update(ByteView in, Bytes& out) {
    if (!Usable()) return false;
    while (!in.empty()) {
        const std::size_t slice = std::min(in.size(), kMaxSlice);
        const std::size_t base = out.size();
        out.resize(base + slice + kMaxBlock);
        int written = 0;
        if (EVP_CipherUpdate(ctx_.get(), out.data() + base, &written, in.data(), static_cast<int>(slice)) !=
            1) {
            out.resize(base);
            return Fail(encrypt_ ? "encryption failed" : "decryption failed");
        }
        out.resize(base + static_cast<std::size_t>(written));
        in = in.subspan(slice);
    }
    return true;
}

bool EvpCipher::Finish(Bytes& out) {
    if (!Usable()) return false;
    const std::size_t base = out.size();
    out.resize(base + kMaxBlock);
    int written = 0;
    if (EVP_CipherFinal_ex(ctx_.get(), out.data() + base, &written) != 1) {
        out.resize(base);
        // Decrypting, this is the padding check: a wrong key or a cut or altered ciphertext.
        return Fail(encrypt_ ? "encryption failed" : "decryption failed (wrong key or damaged data)");
    }
    out.resize(base + static_cast<std::size_t>(written));
    state_ = State::Finished;
    return true;
}

std::optional<Bytes> EvpCipher::Run(const evp_cipher_st* cipher, bool encrypt, ByteView key, ByteView iv,
                                    ByteView data, std::string* error) {
    std::optional<EvpCipher> stream = Create(cipher, encrypt, key, iv, error);
    if (!stream) return std::nullopt;
    Bytes out;
    out.reserve(data.size() + kMaxBlock);
    if (!stream->Update(data, out) || !stream->Finish(out)) {
        SetError(error, stream->LastError());
        return std::nullopt;
    }
    return out;
}

}  // namespace Game::Crypto
