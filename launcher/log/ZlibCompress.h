// Zlib::ZlibCompress: zlib-format (RFC 1950) compress and decompress of byte arrays (whole or a
// range), memory streams, Base64 texts and files, at zlib's default level, moving at most 2048
// source bytes per read. Scripts reach it as the global `ZlibCompress`. Failures are results (none
// or false) and nothing is logged, with two documented exceptions that throw ZlibCompress::Error
// (a script error for a calling script): a file form whose source cannot be opened (after the
// target was created empty), or whose compressed source ends inside its stream, and a text given
// to DecompressString that is not Base64. The file forms refuse a source that is the target itself
// (false, nothing touched), since creating the target would empty the source before it is read.
// DecompressCapped is the network's inflate: it stops with false once the output would pass the
// caller's cap, so a small body cannot expand without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Zlib {

class ZlibCompress {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static std::optional<Bytes> CompressBytes(ByteView bytes);
    // None for a range outside the array (negative start or count included).
    static std::optional<Bytes> CompressBytes(ByteView bytes, int64_t start, int64_t count);
    // None unless the data holds a complete zlib stream (bytes after its end are ignored).
    static std::optional<Bytes> DecompressBytes(ByteView bytes);
    static std::optional<Bytes> DecompressBytes(ByteView bytes, int64_t start, int64_t count);

    // A new memory stream with the result, positioned at its end (rewind before reading); none on
    // any failure.
    static std::unique_ptr<std::stringstream> CompressStream(std::istream& stream);
    static std::unique_ptr<std::stringstream> DecompressStream(std::istream& stream);

    // Base64 of the zlib stream of the text's bytes.
    static std::optional<std::string> CompressString(std::string_view text);
    // The UTF-8 text (invalid sequences as U+FFFD) of the inflated Base64 text; none when inflating
    // fails; throws Error when the text is not Base64 (white space is ignored).
    static std::optional<std::string> DecompressString(std::string_view text);

    static bool CompressFile(const std::string& FileName, const std::string& CompressedFileName);
    static bool DecompressFile(const std::string& CompressedFileName, const std::string& DecompressFileName);
    // Every failure, creating the target included, gives false.
    static bool DecompressByteToFile(ByteView SourceByte, const std::string& DecompressFileName);
    // Inflates the stream's remaining bytes into the file; a file stream is closed afterwards.
    static bool DecompressStreamToFile(std::istream& stmInput, const std::string& DecompressFileName);

    // Copies in reads of at most 2048 bytes until a read gives nothing, then flushes the output.
    static void CopyStream(std::istream& input, std::ostream& output);

    // Inflates one complete zlib stream into `out`; false when the data is not one, or when the
    // output would exceed maxOut bytes.
    static bool DecompressCapped(const uint8_t* data, size_t len, size_t maxOut, Bytes& out);
};

}  // namespace Zlib
