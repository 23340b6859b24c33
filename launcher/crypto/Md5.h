// Md5: MD5 digests of bytes, texts and files, one-shot or incremental. The launcher and the scripts
// compare digests as 32 lower-case hexadecimal digits (each digest byte as two digits, in digest order),
// which is what every *Hex form returns, also for empty input. Files are read in chunks, never whole.
// The incremental form feeds a download's chunks as they arrive; after Final() the object starts over.
// Static functions are thread-safe; one Md5 object belongs to one thread at a time. Nothing here logs:
// failures come back as std::nullopt with a reason in *error.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

struct evp_md_ctx_st;

namespace Game::Crypto {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
public:
    static Md5Digest Of(ByteView bytes);
    static Md5Digest Of(std::string_view text) { return Of(AsBytes(text)); }
    static std::string HexOf(ByteView bytes) { return ToHex(Of(bytes)); }
    static std::string HexOf(std::string_view text) { return ToHex(Of(AsBytes(text))); }

    // The digest of a file's contents; nullopt when it cannot be opened or read (missing file, folder).
    static std::optional<Md5Digest> OfFile(const std::filesystem::path& path, std::string* error = nullptr);
    static std::optional<std::string> HexOfFile(const std::filesystem::path& path,
                                                std::string* error = nullptr);

    // Lower-case hexadecimal text of any bytes (two digits per byte).
    static std::string ToHex(ByteView bytes);
    static std::string ToHex(const Md5Digest& digest) { return ToHex(ByteView(digest)); }

    Md5();
    ~Md5();
    Md5(Md5&& other) noexcept;
    Md5& operator=(Md5&& other) noexcept;
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(ByteView bytes);
    void Update(std::string_view text) { Update(AsBytes(text)); }
    // The digest of everything fed since construction or the last Final(); then starts over.
    Md5Digest Final();
    std::string FinalHex() { return ToHex(Final()); }

private:
    struct CtxDeleter {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, CtxDeleter> ctx_;
};

}  // namespace Game::Crypto
