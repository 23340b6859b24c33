#include "engine/assets/BundleReader.h"

#include <lz4.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/assets/BundleFormat.h"

namespace vessa {

namespace bf = bundle_format;

namespace {
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
    return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr const char* kContentCrcMismatch = "content checksum mismatch (the payload was altered)";

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Header, checksum and table; fills everything of `out` but the storage.
bool ParseFront(std::span<const uint8_t> in, BundleImage& out, size_t& payloadStart, uint64_t& storedSize,
                uint64_t& rawSize, std::vector<uint32_t>& blocks, std::string* error) {
    if (in.size() < bf::kHeaderSize) return Fail(error, "too short for a bundle header");
    const uint8_t* h = in.data();
    if (std::memcmp(h, bf::kMagic, 4) != 0) return Fail(error, "not a bundle (bad magic)");
    if (U16(h + bf::kOffVersion) != bf::kVersion) return Fail(error, "unsupported bundle version");
    uint16_t flags = U16(h + bf::kOffFlags);
    if (flags & ~bf::kCompressionMask) return Fail(error, "unknown header flags");
    uint16_t mode = flags & bf::kCompressionMask;
    if (mode > 2) return Fail(error, "unknown compression");
    out.compression = static_cast<BundleCompression>(mode);
    uint32_t count = U32(h + bf::kOffCount);
    uint32_t tableSize = U32(h + bf::kOffTableSize);
    rawSize = U64(h + bf::kOffRawSize);
    storedSize = U64(h + bf::kOffStoredSize);
    uint32_t blockSize = U32(h + bf::kOffBlockSize);
    uint32_t blockCount = U32(h + bf::kOffBlockCount);
    out.contentCrc = U32(h + bf::kOffContentCrc);
    out.blockSize = blockSize;

    if (count > bf::kMaxAssetCount || uint64_t(count) * bf::kRecordFixedSize > tableSize)
        return Fail(error, "asset count does not fit the table");
    if (rawSize > bf::kMaxPayloadSize || storedSize > bf::kMaxPayloadSize)
        return Fail(error, "payload too large");
    switch (out.compression) {
        case BundleCompression::Uncompressed:
            if (rawSize != storedSize || blockSize != 0 || blockCount != 0)
                return Fail(error, "bad plain sizes");
            break;
        case BundleCompression::LZ4:
            // LZ4 cannot expand data by more than about 255 times.
            if (blockSize != 0 || blockCount != 0 || rawSize > storedSize * 255 + 16)
                return Fail(error, "bad lz4 sizes");
            break;
        case BundleCompression::LZ4Runtime:
            if (blockSize < bf::kMinBlockSize || blockSize > bf::kMaxBlockSize)
                return Fail(error, "bad block size");
            if (blockCount != (rawSize + blockSize - 1) / blockSize) return Fail(error, "bad block count");
            break;
    }
    uint64_t front = bf::kHeaderSize + uint64_t(tableSize) + uint64_t(blockCount) * 4;
    if (front + storedSize != in.size()) return Fail(error, "size does not match the header (truncated?)");

    uint32_t crc = BundleReader::Crc32(in.subspan(0, bf::kOffHeaderCrc));
    crc = BundleReader::Crc32(in.subspan(bf::kHeaderSize, size_t(front - bf::kHeaderSize)), crc);
    if (crc != U32(h + bf::kOffHeaderCrc)) return Fail(error, "header checksum mismatch");

    const uint8_t* t = h + bf::kHeaderSize;
    const uint8_t* tableEnd = t + tableSize;
    out.entries.clear();
    out.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (size_t(tableEnd - t) < bf::kRecordFixedSize) return Fail(error, "asset table truncated");
        uint16_t kind = U16(t);
        uint16_t nameLen = U16(t + 2);
        uint64_t offset = U64(t + 4);
        uint64_t size = U64(t + 12);
        t += bf::kRecordFixedSize;
        if (!AssetKinds::IsKnown(kind)) return Fail(error, "unknown asset kind");
        if (nameLen == 0 || nameLen > bf::kMaxNameLength || size_t(tableEnd - t) < nameLen)
            return Fail(error, "bad asset name");
        if (offset > rawSize || size > rawSize - offset) return Fail(error, "asset outside the payload");
        BundleEntry e;
        e.name.assign(reinterpret_cast<const char*>(t), nameLen);
        e.kind = static_cast<AssetKind>(kind);
        e.offset = offset;
        e.size = size;
        out.entries.push_back(std::move(e));
        t += nameLen;
    }
    if (t != tableEnd) return Fail(error, "asset table has trailing bytes");

    blocks.clear();
    if (out.compression == BundleCompression::LZ4Runtime) {
        blocks.reserve(blockCount);
        uint64_t sum = 0;
        const uint8_t* b = tableEnd;
        for (uint32_t i = 0; i < blockCount; ++i, b += 4) {
            uint32_t v = U32(b);
            uint32_t stored = v & ~bf::kBlockStoredFlag;
            uint64_t raw = std::min<uint64_t>(blockSize, rawSize - uint64_t(i) * blockSize);
            if ((v & bf::kBlockStoredFlag) ? stored != raw
                                           : (stored == 0 || stored > uint32_t(LZ4_compressBound(int(raw)))))
                return Fail(error, "bad block entry");
            sum += stored;
        }
        if (sum != storedSize) return Fail(error, "block sizes do not add up");
        for (uint32_t i = 0; i < blockCount; ++i) blocks.push_back(U32(tableEnd + 4 * i));
    }
    payloadStart = size_t(front);
    return true;
}
}  // namespace

uint32_t BundleReader::Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    uLong c = crc;
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        uInt chunk = static_cast<uInt>(std::min<size_t>(n, std::numeric_limits<uInt>::max()));
        c = ::crc32(c, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return static_cast<uint32_t>(c);
}

std::optional<BundleImage> BundleReader::Read(PayloadBuffer bytes, std::string* error,
                                              const Progress& progress, const std::atomic<bool>* cancel) {
    BundleImage img;
    size_t start = 0;
    uint64_t stored = 0, raw = 0;
    std::vector<uint32_t> blocks;
    if (!ParseFront(std::span<const uint8_t>(bytes.data(), bytes.size()), img, start, stored, raw, blocks,
                    error))
        return std::nullopt;
    const uint8_t* src = bytes.data() + start;

    switch (img.compression) {
        case BundleCompression::Uncompressed:
            if (Crc32(std::span<const uint8_t>(src, size_t(raw))) != img.contentCrc) {
                Fail(error, kContentCrcMismatch);
                return std::nullopt;
            }
            img.payloadOffset = start;
            img.payloadSize = size_t(raw);
            img.storage = std::move(bytes);
            break;
        case BundleCompression::LZ4: {
            PayloadBuffer out = PayloadBuffer::Allocate(size_t(raw));
            if (out.size() != raw) {
                Fail(error, "out of memory");
                return std::nullopt;
            }
            if (raw > 0) {
                int n = LZ4_decompress_safe(reinterpret_cast<const char*>(src),
                                            reinterpret_cast<char*>(out.data()), int(stored), int(raw));
                if (n < 0 || uint64_t(n) != raw) {
                    Fail(error, "lz4 payload does not decompress");
                    return std::nullopt;
                }
            }
            if (Crc32(std::span<const uint8_t>(out.data(), size_t(raw))) != img.contentCrc) {
                Fail(error, kContentCrcMismatch);
                return std::nullopt;
            }
            img.storage = std::move(out);
            img.payloadSize = size_t(raw);
            break;
        }
        case BundleCompression::LZ4Runtime: {
            PayloadBuffer out = PayloadBuffer::Allocate(size_t(raw));
            if (out.size() != raw) {
                Fail(error, "out of memory");
                return std::nullopt;
            }
            uint64_t done = 0;
            uint32_t crc = 0;
            for (size_t i = 0; i < blocks.size(); ++i) {
                if (Cancelled(cancel)) {
                    Fail(error, "cancelled");
                    return std::nullopt;
                }
                uint32_t storedLen = blocks[i] & ~bf::kBlockStoredFlag;
                size_t rawLen = size_t(std::min<uint64_t>(img.blockSize, raw - done));
                char* dst = reinterpret_cast<char*>(out.data() + done);
                if (blocks[i] & bf::kBlockStoredFlag) {
                    std::memcpy(dst, src, rawLen);
                } else {
                    int n = LZ4_decompress_safe(reinterpret_cast<const char*>(src), dst, int(storedLen),
                                                int(rawLen));
                    if (n < 0 || size_t(n) != rawLen) {
                        Fail(error, "lz4 block does not decompress");
                        return std::nullopt;
                    }
                }
                // Checked block by block while the block is still in the cache.
                crc = Crc32(std::span<const uint8_t>(out.data() + done, rawLen), crc);
                src += storedLen;
                done += rawLen;
                if (progress && (i % 8 == 7)) progress(float(double(done) / double(raw)));
            }
            if (crc != img.contentCrc) {
                Fail(error, kContentCrcMismatch);
                return std::nullopt;
            }
            img.storage = std::move(out);
            img.payloadSize = size_t(raw);
            break;
        }
    }
    if (progress) progress(1.0f);
    return img;
}

std::optional<PayloadBuffer> BundleReader::ReadAllBytes(const std::string& path, std::string* error,
                                                        const Progress& progress,
                                                        const std::atomic<bool>* cancel) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Fail(error, "file not found");
        return std::nullopt;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Fail(error, "file cannot be opened");
        return std::nullopt;
    }
    PayloadBuffer bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok && uint64_t(size) > bf::kMaxPayloadSize + (64u << 20)) {
        ok = false;
        Fail(error, "file too large for a bundle");
    } else if (!ok) {
        Fail(error, "file cannot be read");
    }
    if (ok) {
        bytes = PayloadBuffer::Allocate(size_t(size));
        if (bytes.size() != size_t(size)) {
            ok = false;
            Fail(error, "out of memory");
        }
    }
    if (ok) {
        constexpr size_t kChunk = 4u << 20;
        size_t got = 0;
        while (ok && got < bytes.size()) {
            if (Cancelled(cancel)) {
                ok = false;
                Fail(error, "cancelled");
                break;
            }
            size_t want = std::min(kChunk, bytes.size() - got);
            size_t n = std::fread(bytes.data() + got, 1, want, f);
            got += n;
            if (n != want) {
                ok = false;
                Fail(error, "file cannot be read");
            }
            if (progress) progress(float(double(got) / double(bytes.size())));
        }
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return bytes;
}

std::optional<BundleImage> BundleReader::ReadFile(const std::string& path, std::string* error,
                                                  const Progress& progress, const std::atomic<bool>* cancel) {
    auto half = [&](float base) {
        return progress ? Progress([&progress, base](float p) { progress(base + p * 0.5f); }) : Progress();
    };
    auto bytes = ReadAllBytes(path, error, half(0.0f), cancel);
    if (!bytes) return std::nullopt;
    return Read(std::move(*bytes), error, half(0.5f), cancel);
}

}  // namespace vessa
