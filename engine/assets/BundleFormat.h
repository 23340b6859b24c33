// Layout constants of the bundle container (docs/formats.md describes the format). Everything is
// little-endian. Kept in one place so the reader, the writer and the tests agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vessa::bundle_format {

inline constexpr char kMagic[4] = {'V', 'S', 'A', 'B'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 48;
// Fixed part of one asset table record: kind u16, name length u16, offset u64, size u64.
inline constexpr size_t kRecordFixedSize = 20;
inline constexpr size_t kMaxNameLength = 1024;
inline constexpr uint32_t kMaxAssetCount = 1u << 20;
// The payload must stay below LZ4's input limit; 1 GiB also bounds what a forged header can make
// the reader allocate.
inline constexpr uint64_t kMaxPayloadSize = 1ull << 30;
inline constexpr uint32_t kMinBlockSize = 4096;
inline constexpr uint32_t kMaxBlockSize = 4u << 20;
inline constexpr uint32_t kDefaultBlockSize = 128u << 10;
// High bit of a block-table entry: the block is stored as is (it did not compress).
inline constexpr uint32_t kBlockStoredFlag = 0x80000000u;
inline constexpr uint16_t kCompressionMask = 0x0003;

// Header field offsets.
inline constexpr size_t kOffVersion = 4, kOffFlags = 6, kOffCount = 8, kOffTableSize = 12, kOffRawSize = 16,
                        kOffStoredSize = 24, kOffBlockSize = 32, kOffBlockCount = 36, kOffContentCrc = 40,
                        kOffHeaderCrc = 44;

}  // namespace vessa::bundle_format
