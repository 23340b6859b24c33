// Resource::EncryptLoadFiles: the file work behind the encrypted asset loader: the three copies of a
// request (local, packaged, decoded), deciphering a packaged file into a decoded copy or into
// memory by the cipher's mode (XOR, AES with the resource key text, or a plain copy), whole-file
// reads and writes, and synchronous bundle loads from plain files and packaged paths alike.
//
// Every file written here goes through a temporary file beside it and a rename, and a decode that
// fails leaves no decoded copy behind, so a decoded copy on disk is always complete. Packaged paths
// ("jar:file://...!/assets/...") are read through the platform tools or the engine's file URLs,
// never with plain file access. Static, main thread (the reads are also safe elsewhere).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "launcher/loader/EncryptLoadInfo.h"

namespace Resource {

class EncryptLoadFiles {
public:
    using Bytes = std::vector<uint8_t>;
    using OptText = std::optional<std::string>;

    // ResourcePath::GetDecompressPath / GetStreamPath of the request's path and suffix.
    static std::string LocalPath(const EncryptLoadInfo& info);
    static std::string PackagedPath(const EncryptLoadInfo& info);
    // The request's decoded copy, or none when its path would leave the decoded-copy folder.
    static std::optional<std::string> DecodedPath(const EncryptLoadInfo& info);

    static bool IsPlainFile(const std::string& path);
    // A packaged path (inside the application package), which plain file access cannot open.
    static bool IsPackagedPath(const std::string& path);

    // Deciphers the plain file `packaged` into `decoded`; false (logged, no copy left) on failure.
    static bool DecodeFileToFile(const std::string& packaged, const std::string& decoded,
                                 const OptText& bundlePath, const OptText& suffix);
    // The packaged file's bytes deciphered; none when it cannot be read or deciphered.
    static std::optional<Bytes> DecodeInMemory(const std::string& packaged, const OptText& bundlePath,
                                               const OptText& suffix);

    // A plain file whole; none when it cannot be read.
    static std::optional<Bytes> ReadWhole(const std::string& path);
    // A plain file or a packaged path whole; none when it cannot be read.
    static std::optional<Bytes> ReadAny(const std::string& path);
    // Replaces `path` with `bytes` through a temporary file; false (logged) on failure.
    static bool WriteWhole(const std::string& path, const Bytes& bytes);
    // Removes a file; true when it is gone afterwards. `why` gets the failure.
    static bool RemoveFile(const std::string& path, std::string* why);

    // The engine's synchronous load from a plain file or a packaged path; none when it does not load.
    static vessa::AssetBundle* LoadBundleSync(const std::string& path);
};

}  // namespace Resource
