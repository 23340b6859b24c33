// ZipArchiveReader: the zip reader of the first-run unpacking, over libzip. It counts the entries of
// an archive held in memory and extracts every entry into a folder: directories are created, files
// are written to a temporary file beside their target and renamed over it (so an existing file is
// replaced whole or not at all), and each entry's modification time is restored. Entries whose path
// would leave the folder (absolute names, ".." climbing above it) are refused and reported as failed
// files. Encrypted entries (traditional or AES) are read with the password given; a wrong password
// fails that entry. Each written entry and each failure is reported through a callback on the
// extracting thread. A cancellation flag is tested between entries and between the chunks of an
// entry, so an extraction stops promptly; a file cut short is removed. Passwords are handed to
// libzip only and never appear in a message. Stateless, any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

class ZipArchiveReader {
public:
    struct Events {
        // An entry (file or directory) was written.
        std::function<void(const std::string& entry)> completed;
        std::function<void(const std::string& entry, const std::string& message)> fileFailure;
        std::function<void(const std::string& entry, const std::string& message)> directoryFailure;
    };
    // BadTarget: the folder is not an absolute path (a relative one would land in the working folder).
    enum class Outcome { Done, Cancelled, NotAnArchive, BadTarget };

    // The number of entries; none, with the reason in `error`, when the bytes are not a zip archive.
    static std::optional<int64_t> CountEntries(std::span<const uint8_t> archive,
                                               std::string* error = nullptr);

    // Extracts every entry into `folder` (created when missing). `error` gets the reason when the
    // bytes are not an archive; failures of single entries go to the events only.
    static Outcome ExtractAll(std::span<const uint8_t> archive, const std::filesystem::path& folder,
                              const std::string& password, const Events& events,
                              const std::atomic<bool>* cancel = nullptr, std::string* error = nullptr);

    // The path of entry `name` inside `folder`, lexically normalised; none when it would leave the
    // folder or names the folder itself. Backslashes count as separators.
    static std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& folder,
                                                             std::string_view name);
};
