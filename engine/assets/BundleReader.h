// Reads the bundle container: checks the header, the header checksum and the asset table against
// the actual byte count, decompresses the payload and checks it against the content checksum, so
// that anything malformed or altered (truncated, forged sizes, garbage, a flipped payload bit) is
// refused here with a reason and never reaches the asset loaders. Pure
// data in and out: safe on any thread. Progress (0 to 1) and cancellation serve the asynchronous
// loads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/BundleImage.h"

namespace vessa {

class BundleReader {
public:
    using Progress = std::function<void(float)>;

    // The whole bundle image in memory. An uncompressed bundle keeps `bytes` as its storage.
    static std::optional<BundleImage> Read(PayloadBuffer bytes, std::string* error = nullptr,
                                           const Progress& progress = {},
                                           const std::atomic<bool>* cancel = nullptr);
    static std::optional<BundleImage> Read(std::vector<uint8_t> bytes, std::string* error = nullptr,
                                           const Progress& progress = {},
                                           const std::atomic<bool>* cancel = nullptr) {
        return Read(PayloadBuffer(std::move(bytes)), error, progress, cancel);
    }
    // Reads the file (in chunks, reporting the first half of the progress) and then the image.
    static std::optional<BundleImage> ReadFile(const std::string& path, std::string* error = nullptr,
                                               const Progress& progress = {},
                                               const std::atomic<bool>* cancel = nullptr);
    // The whole file, or none; chunked so that progress and cancellation work on big files.
    static std::optional<PayloadBuffer> ReadAllBytes(const std::string& path, std::string* error = nullptr,
                                                     const Progress& progress = {},
                                                     const std::atomic<bool>* cancel = nullptr);

    static uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
};

}  // namespace vessa
