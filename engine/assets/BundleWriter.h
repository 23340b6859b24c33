// Writes the bundle container: the header, the asset table and the payload in one of the three
// compression forms. Used by the packaging tool to build bundles and by the engine to recompress
// them. Pure data in and out: safe on any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleImage.h"

namespace vessa {

struct BundleSource {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::vector<uint8_t> data;
};

class BundleWriter {
public:
    // A bundle image of these assets, in table order; empty (with `error`) when a name is empty or
    // too long, two assets of one kind share a name, or the payload is too large.
    static std::vector<uint8_t> Write(const std::vector<BundleSource>& assets, BundleCompression compression,
                                      std::string* error = nullptr,
                                      uint32_t blockSize = bundle_format::kDefaultBlockSize);
    // The same assets as `image`, in another form.
    static std::vector<uint8_t> Rewrite(const BundleImage& image, BundleCompression compression,
                                        std::string* error = nullptr,
                                        uint32_t blockSize = bundle_format::kDefaultBlockSize);

private:
    static std::vector<uint8_t> Encode(const std::vector<BundleEntry>& entries,
                                       std::span<const uint8_t> payload, BundleCompression compression,
                                       uint32_t blockSize, std::string* error);
};

}  // namespace vessa
