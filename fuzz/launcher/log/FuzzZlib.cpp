// fuzz_zlib: the zlib helpers of the launcher and the network.
//  - inflate(deflate(x)) = x for the byte-array forms (whole and ranges), the memory-stream forms and
//    the Base64 text forms (a text with invalid UTF-8 comes back as valid UTF-8);
//  - the capped inflate never gives more than its cap: it succeeds exactly when the whole stream fits,
//    with the bytes of the uncapped inflate, on the deflated input and on the raw input alike;
//  - any text through DecompressString either inflates, gives none, or throws the documented error.
// Byte 0 and 1 give the cap, byte 2 the range; the rest is x.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/text/Utf8.h"
#include "launcher/log/ZlibCompress.h"
#include "fuzz/FuzzCheck.h"

using Zlib::ZlibCompress;
using Bytes = ZlibCompress::Bytes;
using ByteView = ZlibCompress::ByteView;

namespace {

// The capped inflate against the uncapped one.
void CheckCapped(ByteView in, size_t cap) {
    Bytes out;
    bool ok = ZlibCompress::DecompressCapped(in.data(), in.size(), cap, out);
    FUZZ_CHECK(out.size() <= cap);  // success or not, never more than the cap
    auto whole = ZlibCompress::DecompressBytes(in);
    if (ok) {
        FUZZ_CHECK(whole && *whole == out);
    } else if (whole) {
        FUZZ_CHECK(whole->size() > cap);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const size_t cap = (size_t(data[0]) << 8 | data[1]) % 4096;
    const uint8_t range = data[2];
    ByteView x(data + 3, size - 3);

    // Byte arrays.
    auto deflated = ZlibCompress::CompressBytes(x);
    FUZZ_CHECK(deflated.has_value());
    auto inflated = ZlibCompress::DecompressBytes(*deflated);
    FUZZ_CHECK(inflated && *inflated == Bytes(x.begin(), x.end()));
    CheckCapped(*deflated, cap);
    CheckCapped(*deflated, x.size());
    CheckCapped(x, cap);  // the raw input as a would-be stream

    // Ranges: a valid range compresses exactly that slice; an invalid one gives none.
    int64_t start = range % 8, count = (range >> 3) % 16;
    if (range & 0x80) start = -start - 1;
    auto part = ZlibCompress::CompressBytes(x, start, count);
    bool valid = start >= 0 && uint64_t(start) + uint64_t(count) <= x.size();
    FUZZ_CHECK(part.has_value() == valid);
    if (part) {
        auto back = ZlibCompress::DecompressBytes(*part);
        FUZZ_CHECK(back && *back == Bytes(x.begin() + start, x.begin() + start + count));
    }

    // Memory streams.
    {
        std::stringstream in(std::string(x.begin(), x.end()));
        auto packed = ZlibCompress::CompressStream(in);
        FUZZ_CHECK(packed != nullptr);
        packed->seekg(0);
        auto unpacked = ZlibCompress::DecompressStream(*packed);
        FUZZ_CHECK(unpacked != nullptr);
        FUZZ_CHECK(unpacked->str() == std::string(x.begin(), x.end()));
    }

    // Base64 texts.
    std::string text(x.begin(), x.end());
    auto packedText = ZlibCompress::CompressString(text);
    FUZZ_CHECK(packedText.has_value());
    auto back = ZlibCompress::DecompressString(*packedText);
    FUZZ_CHECK(back.has_value());
    const std::string valid8 = vessa::Utf8::ReplaceInvalid(text);
    if (valid8 == text) FUZZ_CHECK(*back == text);
    FUZZ_CHECK(vessa::Utf8::ReplaceInvalid(*back) == *back);

    // Any text as a Base64 zlib text.
    try {
        if (auto any = ZlibCompress::DecompressString(text)) FUZZ_CHECK(vessa::Utf8::ReplaceInvalid(*any) == *any);
    } catch (const ZlibCompress::Error&) {
        // not Base64: the documented error
    }
    return 0;
}
