// FileTransform: runs a StreamTransform (AesStream, XorStream, ...) from a file or a byte buffer into a
// file or a byte buffer, reading in chunks. A file output is written through AtomicFileWriter: a
// temporary file in the output's folder, renamed over the output only when every chunk and the
// transform's Finish() succeeded. So a failure (unreadable input, bad padding, full disk) never leaves a
// partial output; the temporary file is removed. Input and output may be the same file, also when the
// two paths differ in spelling or one is a symbolic link (canonical paths are compared): the input is
// read to its end before the rename replaces it, and a failed transform leaves it untouched.
//
// By default a failure leaves an existing output as it was. With removeOldOutputOnFailure a failure
// also deletes it, so that no stale copy passes for a fresh one - never when it is the input itself.
// Nothing is logged; the reason of a failure goes to *error. One call belongs to one thread; different
// calls may run at the same time on different files.
//
//   std::string why;
//   std::optional<Bytes> key = Aes::ResourceKey(keyText, &why);
//   std::optional<AesStream> aes;
//   if (key) aes = AesStream::Create(CipherDirection::Decrypt, AesMode::Ecb, *key, {}, &why);
//   if (!aes || !FileTransform::FileToFile(in, out, *aes, &why)) ... log with `why` ...
//
//   XorStream stream(md5Key);                       // DecodeEorBytesFileToFile
//   FileTransform::FileToFile(in, out, stream, &why);
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "launcher/crypto/StreamTransform.h"

namespace Game::Crypto {

struct FileTransformOptions {
    // Size of each read; the result does not depend on it.
    std::size_t chunkBytes = 64 * 1024;
    // Create the output's folder (with its parents) when missing; otherwise a missing folder fails.
    bool createOutputFolder = false;
    bool removeOldOutputOnFailure = false;
    // Asked before every chunk read from a file input; false stops the call, which fails ("stopped")
    // with no output. Lets a worker stop inside the read of a large file.
    std::function<bool()> keepGoing;
};

class FileTransform {
public:
    // Fails when `input` is not an existing regular file.
    static bool FileToFile(const std::filesystem::path& input, const std::filesystem::path& output,
                           StreamTransform& transform, std::string* error = nullptr,
                           const FileTransformOptions& options = {});
    // For inputs already in memory (packaged files read whole).
    static bool BytesToFile(ByteView input, const std::filesystem::path& output, StreamTransform& transform,
                            std::string* error = nullptr, const FileTransformOptions& options = {});
    static std::optional<Bytes> FileToBytes(const std::filesystem::path& input, StreamTransform& transform,
                                            std::string* error = nullptr,
                                            const FileTransformOptions& options = {});

    // True when both paths name one existing file (canonical paths compared).
    static bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace Game::Crypto
