#include "engine/modules/ModuleImage.h"

#include <cstring>

namespace vessa {

namespace {
uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}
}  // namespace

std::optional<ModuleImage> ModuleImage::Parse(std::span<const uint8_t> image, std::string* error) {
    if (image.size() < kHeaderSize + kSignatureSize) {
        Fail(error, "image is shorter than its header and signature");
        return std::nullopt;
    }
    if (std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) {
        Fail(error, "not a module image (bad magic)");
        return std::nullopt;
    }
    if (ReadLE32(image.data() + 8) != kVersion) {
        Fail(error, "unsupported module image version");
        return std::nullopt;
    }
    uint64_t payloadSize = ReadLE32(image.data() + 12);
    if (payloadSize == 0) {
        Fail(error, "module image has an empty payload");
        return std::nullopt;
    }
    if (kHeaderSize + payloadSize + kSignatureSize != image.size()) {
        Fail(error, "module image size does not match its header (truncated or padded)");
        return std::nullopt;
    }
    ModuleImage m;
    m.signedPart_ = image.first(kHeaderSize + payloadSize);
    m.payload_ = image.subspan(kHeaderSize, payloadSize);
    m.signature_ = image.last(kSignatureSize);
    return m;
}

std::vector<uint8_t> ModuleImage::SignedPart(std::span<const uint8_t> payload) {
    if (payload.empty() || payload.size() > UINT32_MAX) return {};
    std::vector<uint8_t> out(kHeaderSize + payload.size());
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    WriteLE32(out.data() + 8, kVersion);
    WriteLE32(out.data() + 12, uint32_t(payload.size()));
    std::memcpy(out.data() + kHeaderSize, payload.data(), payload.size());
    return out;
}

std::vector<uint8_t> ModuleImage::Assemble(std::span<const uint8_t> payload,
                                           std::span<const uint8_t> signature) {
    std::vector<uint8_t> out = SignedPart(payload);
    if (out.empty()) return out;
    out.insert(out.end(), signature.begin(), signature.end());
    return out;
}

bool ModuleImage::LooksLikeSharedLibrary(std::span<const uint8_t> bytes) {
    // e_ident[0..3] is the ELF magic; e_type (offset 16, in the file's own byte order, which for
    // our targets is little-endian) is ET_DYN = 3 for shared objects.
    static const uint8_t kElf[4] = {0x7f, 'E', 'L', 'F'};
    if (bytes.size() < 64 || std::memcmp(bytes.data(), kElf, 4) != 0) return false;
    bool little = bytes[5] == 1;
    uint16_t type = little ? uint16_t(bytes[16] | bytes[17] << 8) : uint16_t(bytes[17] | bytes[16] << 8);
    return type == 3;
}

}  // namespace vessa
