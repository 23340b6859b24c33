// A text or binary asset: the bytes of a file packed into a bundle (scripts, settings, tables). The
// bytes are kept exactly as packed; text() reads them as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace vessa {

class TextAsset : public Object {
    VESSA_OBJECT(TextAsset, Object)
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : bytes_(text.begin(), text.end()) {}
    TextAsset(std::string name, std::span<const uint8_t> bytes)
        : Object(std::move(name)), bytes_(bytes.begin(), bytes.end()) {}

    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void set_bytes(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace vessa
