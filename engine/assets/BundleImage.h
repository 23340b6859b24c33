// A bundle read into memory: its asset table and its payload, decompressed. The payload is a view
// into `storage`, which for an uncompressed bundle is the whole bundle image itself (no copy) and
// otherwise the decompressed bytes. Plain data, safe to build on a worker thread and hand to the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/BundleCompression.h"
#include "engine/assets/PayloadBuffer.h"

namespace vessa {

struct BundleEntry {
    std::string name;
    AssetKind kind = AssetKind::Text;
    uint64_t offset = 0;  // into the payload
    uint64_t size = 0;
};

struct BundleImage {
    BundleCompression compression = BundleCompression::Uncompressed;
    uint32_t blockSize = 0;
    uint32_t contentCrc = 0;  // CRC-32 of the uncompressed payload, as the writer recorded it
    std::vector<BundleEntry> entries;
    PayloadBuffer storage;
    size_t payloadOffset = 0;
    size_t payloadSize = 0;

    std::span<const uint8_t> payload() const { return {storage.data() + payloadOffset, payloadSize}; }
    std::span<const uint8_t> data(const BundleEntry& e) const {
        return payload().subspan(static_cast<size_t>(e.offset), static_cast<size_t>(e.size));
    }
};

}  // namespace vessa
