// DownloadFiles: the file rules shared by the download and recompression jobs. Paths use "/" (a "\"
// from a Windows-minded script or manifest is turned into "/"); a path with a ".." segment is refused,
// so a file name that came from a server manifest cannot climb out of the folder the script put it
// in. Deleting a missing file succeeds; moving replaces the target (across file systems by copy and
// delete); copying writes a temporary file beside the target and renames it into place. Nothing here
// logs or throws: failures come back as false with a reason in *error. Any thread.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace Game::Vek {

class DownloadFiles {
public:
    // Every "\" turned into "/".
    static std::string Slashes(std::string_view path);
    // True for an empty path or one with a ".." segment: such a path is never written or deleted.
    static bool IsRefused(std::string_view path);
    // Creates the folder of `path` (the text before its last "/") with its parents, when missing.
    static bool CreateDirectoryOf(const std::string& path, std::string* error = nullptr);

    // A regular file (not a folder) exists at `path`.
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path, std::string* error = nullptr);
    static bool Move(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool Copy(const std::string& from, const std::string& to, std::string* error = nullptr);

    // Flushes the stream's buffer and, with `toDevice`, the file's data to the storage device.
    static bool Flush(std::FILE* file, bool toDevice, std::string* error = nullptr);
    // Closes the stream; false when the last buffered bytes could not be written.
    static bool Close(std::FILE*& file, std::string* error = nullptr);
};

}  // namespace Game::Vek
