#include "launcher/crypto/Md5.h"

// The one-shot digest uses OpenSSL's own MD5 routine (marked deprecated in OpenSSL 3 in favour of
// the EVP interface, and still part of it): see Md5::Of.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

namespace Game::Crypto {

namespace {

constexpr std::size_t kFileChunkBytes = 64 * 1024;

// MD5 is part of OpenSSL's default provider; failing to set it up means the library is unusable, which
// we treat like an allocation failure rather than a per-call error.
EVP_MD_CTX* NewStartedContext() {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(ctx);
        throw std::bad_alloc();
    }
    return ctx;
}

}  // namespace

void Md5::CtxDeleter::operator()(evp_md_ctx_st* ctx) const {
    EVP_MD_CTX_free(ctx);
}

// The first EVP digest of a process sets OpenSSL up (reads its configuration file, activates the
// default provider, builds the method store: about 1.5 ms of CPU), which the start-up paid for two
// digests of a few bytes. The direct routine is the same MD5 code without that set-up; the
// incremental form below stays on EVP, its set-up shared with the ciphers and the transfers.
Md5Digest Md5::Of(ByteView bytes) {
    Md5Digest digest{};
    MD5(bytes.data(), bytes.size(), digest.data());
    return digest;
}

std::optional<Md5Digest> Md5::OfFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error != nullptr) *error = "not a readable file: " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    Md5 md5;
    std::unique_ptr<char[]> buffer(new char[kFileChunkBytes]);
    while (in) {
        in.read(buffer.get(), kFileChunkBytes);
        std::streamsize got = in.gcount();
        if (got > 0) md5.Update(ByteView(reinterpret_cast<const std::uint8_t*>(buffer.get()), got));
    }
    if (in.bad()) {
        if (error != nullptr) *error = "read failed: " + path.string();
        return std::nullopt;
    }
    return md5.Final();
}

std::optional<std::string> Md5::HexOfFile(const std::filesystem::path& path, std::string* error) {
    std::optional<Md5Digest> digest = OfFile(path, error);
    if (!digest) return std::nullopt;
    return ToHex(*digest);
}

std::string Md5::ToHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

Md5::Md5() : ctx_(NewStartedContext()) {}
Md5::~Md5() = default;
Md5::Md5(Md5&& other) noexcept = default;
Md5& Md5::operator=(Md5&& other) noexcept = default;

void Md5::Update(ByteView bytes) {
    // A moved-from object starts afresh instead of crashing.
    if (!ctx_) ctx_.reset(NewStartedContext());
    if (!bytes.empty()) EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size());
}

Md5Digest Md5::Final() {
    if (!ctx_) ctx_.reset(NewStartedContext());
    Md5Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length);
    EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr);
    return digest;
}

}  // namespace Game::Crypto
