#include "engine/assets/BundleWriter.h"

#include <lz4.h>
#include <lz4hc.h>

#include <cstring>
#include <set>
#include <utility>

#include "engine/assets/BundleReader.h"

namespace vessa {

namespace bf = bundle_format;

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Set16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void Set64(std::vector<uint8_t>& out, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}
}  // namespace

std::vector<uint8_t> BundleWriter::Write(const std::vector<BundleSource>& assets,
                                         BundleCompression compression, std::string* error,
                                         uint32_t blockSize) {
    std::vector<BundleEntry> entries;
    entries.reserve(assets.size());
    uint64_t total = 0;
    for (const auto& a : assets) total += a.data.size();
    if (total > bf::kMaxPayloadSize) {
        Fail(error, "payload too large");
        return {};
    }
    std::vector<uint8_t> payload;
    payload.reserve(size_t(total));
    for (const auto& a : assets) {
        entries.push_back({a.name, a.kind, payload.size(), a.data.size()});
        payload.insert(payload.end(), a.data.begin(), a.data.end());
    }
    return Encode(entries, payload, compression, blockSize, error);
}

std::vector<uint8_t> BundleWriter::Rewrite(const BundleImage& image, BundleCompression compression,
                                           std::string* error, uint32_t blockSize) {
    return Encode(image.entries, image.payload(), compression, blockSize, error);
}

std::vector<uint8_t> BundleWriter::Encode(const std::vector<BundleEntry>& entries,
                                          std::span<const uint8_t> payload, BundleCompression compression,
                                          uint32_t blockSize, std::string* error) {
    if (payload.size() > bf::kMaxPayloadSize) {
        Fail(error, "payload too large");
        return {};
    }
    if (entries.size() > bf::kMaxAssetCount) {
        Fail(error, "too many assets");
        return {};
    }
    if (compression == BundleCompression::LZ4Runtime &&
        (blockSize < bf::kMinBlockSize || blockSize > bf::kMaxBlockSize)) {
        Fail(error, "block size out of range");
        return {};
    }
    std::set<std::pair<std::string, AssetKind>> seen;
    std::vector<uint8_t> table;
    for (const auto& e : entries) {
        if (e.name.empty() || e.name.size() > bf::kMaxNameLength) {
            Fail(error, "bad asset name '" + e.name + "'");
            return {};
        }
        if (!seen.emplace(e.name, e.kind).second) {
            Fail(error,
                 "two " + std::string(AssetKinds::Name(e.kind)) + " assets are named '" + e.name + "'");
            return {};
        }
        if (e.offset > payload.size() || e.size > payload.size() - e.offset) {
            Fail(error, "asset outside the payload");
            return {};
        }
        Put16(table, uint16_t(e.kind));
        Put16(table, uint16_t(e.name.size()));
        Put64(table, e.offset);
        Put64(table, e.size);
        table.insert(table.end(), e.name.begin(), e.name.end());
    }

    std::vector<uint32_t> blocks;
    std::vector<uint8_t> stored;
    switch (compression) {
        case BundleCompression::Uncompressed:
            blockSize = 0;
            break;
        case BundleCompression::LZ4: {
            blockSize = 0;
            if (!payload.empty()) {
                stored.resize(size_t(LZ4_compressBound(int(payload.size()))));
                int n = LZ4_compress_HC(reinterpret_cast<const char*>(payload.data()),
                                        reinterpret_cast<char*>(stored.data()), int(payload.size()),
                                        int(stored.size()), LZ4HC_CLEVEL_DEFAULT);
                if (n <= 0) {
                    Fail(error, "lz4 compression failed");
                    return {};
                }
                stored.resize(size_t(n));
            }
            break;
        }
        case BundleCompression::LZ4Runtime: {
            stored.reserve(payload.size() / 2);
            std::vector<char> scratch(static_cast<size_t>(LZ4_compressBound(int(blockSize))));
            for (size_t at = 0; at < payload.size(); at += blockSize) {
                size_t len = std::min<size_t>(blockSize, payload.size() - at);
                int n = LZ4_compress_default(reinterpret_cast<const char*>(payload.data() + at),
                                             scratch.data(), int(len), int(scratch.size()));
                if (n > 0 && size_t(n) < len) {
                    stored.insert(stored.end(), scratch.data(), scratch.data() + n);
                    blocks.push_back(uint32_t(n));
                } else {
                    // Incompressible: keep it as is rather than let it grow.
                    stored.insert(stored.end(), payload.data() + at, payload.data() + at + len);
                    blocks.push_back(uint32_t(len) | bf::kBlockStoredFlag);
                }
            }
            break;
        }
        default:
            Fail(error, "unknown compression");
            return {};
    }
    std::span<const uint8_t> body = compression == BundleCompression::Uncompressed ? payload : stored;

    std::vector<uint8_t> out(bf::kHeaderSize, 0);
    out.reserve(bf::kHeaderSize + table.size() + blocks.size() * 4 + body.size());
    std::memcpy(out.data(), bf::kMagic, 4);
    Set16(out, bf::kOffVersion, bf::kVersion);
    Set16(out, bf::kOffFlags, uint16_t(compression));
    Set32(out, bf::kOffCount, uint32_t(entries.size()));
    Set32(out, bf::kOffTableSize, uint32_t(table.size()));
    Set64(out, bf::kOffRawSize, payload.size());
    Set64(out, bf::kOffStoredSize, body.size());
    Set32(out, bf::kOffBlockSize, blockSize);
    Set32(out, bf::kOffBlockCount, uint32_t(blocks.size()));
    Set32(out, bf::kOffContentCrc, BundleReader::Crc32(payload));
    out.insert(out.end(), table.begin(), table.end());
    for (uint32_t b : blocks) Put32(out, b);
    uint32_t crc = BundleReader::Crc32(std::span<const uint8_t>(out.data(), bf::kOffHeaderCrc));
    crc = BundleReader::Crc32(
        std::span<const uint8_t>(out.data() + bf::kHeaderSize, out.size() - bf::kHeaderSize), crc);
    Set32(out, bf::kOffHeaderCrc, crc);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace vessa
