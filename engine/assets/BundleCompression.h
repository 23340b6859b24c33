// How a bundle's payload is stored. Uncompressed keeps the asset bytes as they are; LZ4 compresses
// the whole payload in one LZ4 (high-compression) block, the compact form bundles travel in;
// LZ4Runtime compresses it in independent fixed-size blocks, the form the client keeps on the
// device (bundles are recompressed into it after download).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vessa {

enum class BundleCompression : uint16_t {
    Uncompressed = 0,
    LZ4 = 1,
    LZ4Runtime = 2,
};

inline std::string_view BundleCompressionName(BundleCompression c) {
    switch (c) {
        case BundleCompression::Uncompressed:
            return "none";
        case BundleCompression::LZ4:
            return "lz4";
        case BundleCompression::LZ4Runtime:
            return "lz4-runtime";
    }
    return "unknown";
}

inline std::optional<BundleCompression> BundleCompressionFromName(std::string_view name) {
    if (name == "none" || name == "uncompressed") return BundleCompression::Uncompressed;
    if (name == "lz4") return BundleCompression::LZ4;
    if (name == "lz4-runtime" || name == "lz4runtime") return BundleCompression::LZ4Runtime;
    return std::nullopt;
}

}  // namespace vessa
