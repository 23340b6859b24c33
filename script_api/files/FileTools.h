// FileTools: files and directories on the device for the scripts, the bundle download handler and
// the device-tools bridge: existence, sizes, listings with "/" separators, whole reads and writes,
// copies and moves, MD5 texts and advisory file locks. Paths may use "\" or "/" (both separate
// folders here); listings and the operations that say so return "/" only. Missing files and
// directories give the quiet answers of each operation (false, 0, none, nothing) or throw, as each
// comment says; every other file-system failure throws ScriptError, except in the try... forms
// (false), LockFile (none) and IsFileLock (true). Every write and copy goes to a temporary file in
// the target's folder that is renamed into place, so a crash or a full disk never leaves a partial
// file; no operation creates missing folders unless its comment says so. Listings are not sorted.
// Stateless apart from the one Instance; callable from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/crypto/Bytes.h"

namespace Game::Vek {

class CsEncode;

class FileTools {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;
    using Names = std::optional<std::vector<std::string>>;

    // An open file held as a lock; closing it (UnlockFile or the last reference) releases the lock.
    class FileLock {
    public:
        explicit FileLock(int fd) : fd_(fd) {}
        ~FileLock() { Close(); }
        FileLock(const FileLock&) = delete;
        FileLock& operator=(const FileLock&) = delete;
        void Close();
        bool IsOpen() const { return fd_ >= 0; }

    private:
        int fd_;
    };

    static FileTools& Instance();

    static bool isDirectoryExists(const std::string& path);
    // Creates it with its parents when missing.
    static void createDirectory(const std::string& path);
    // Nothing when missing; a non-empty directory without `recursive` throws.
    static void deleteDirectory(const std::string& path, bool recursive);
    // True when missing or deleted.
    static bool tryDeleteDirectory(const std::string& path, bool recursive);
    static bool isFileExists(const std::string& path);
    // The size's low 32 bits as a signed value; 0 when missing.
    static std::int32_t getFileLength(const std::string& path);
    static std::int64_t getFileLength64(const std::string& path);
    static void deleteFile(const std::string& path);
    static bool tryDeleteFile(const std::string& path);
    // Entries directly in the directory; 0 when it is missing.
    static int getDirectoryFilesNum(const std::string& path);
    static int getDirectoryDirsNum(const std::string& path);
    // Names of the files directly in it; none when it is missing.
    static Names getDirectoryFileNames(const std::string& directory);
    static Names getDirectoryFileFullNames(const std::string& directory);
    // Paths of the subdirectories / files directly in it whose names match the wildcard pattern
    // ("*" any run, "?" one character; none or empty: all); none when it is missing.
    static Names getDirectories(const std::string& path, const std::optional<std::string>& pattern);
    static Names getDirectorieFiles(const std::string& path, const std::optional<std::string>& pattern);
    // Writes the file, creating its folder when missing; true.
    static bool saveFile(const std::string& path, ByteView bytes);
    // simple: CopyFile(from, to, true) and true. Otherwise false when the source is missing, else
    // creates the target's folder when missing, copies over it and gives true.
    static bool copyFile(const std::string& from, const std::string& to, bool simple);
    // Copies the tree; false when `from` is no directory, or when one of the two paths lies inside
    // the other (or they are one folder), in which case nothing is touched.
    static bool copyDir(const std::string& from, const std::string& to, bool existDelete);
    // Copies the files directly in `from` into the existing folder `to`; false when `from` is missing.
    static bool copyDirFiles(const std::string& from, const std::string& to);
    // Nothing when the source is missing; with deleteExist an existing target is deleted first.
    static void moveFile(const std::string& from, const std::string& to, bool deleteExist);
    // Throws when the source is missing or the target exists.
    static void MoveFile(const std::string& from, const std::string& to);
    static void CopyFile(const std::string& from, const std::string& to, bool overwrite);
    // 32 lower-case hexadecimal digits; throw when missing. The first reads in chunks.
    static std::string getFileMd5(const std::string& path);
    static std::string getFileMd5_2(const std::string& path);
    static std::string getBytesMD5(ByteView bytes);
    // The whole file; throw when missing. The first sizes its buffer from the file's length and
    // reads until it is full (or the file ended early), and reads to the end what reports no length
    // (pipes, devices, generated files); the second reads to the end.
    static Bytes ReadAllFileBytes(const std::string& path);
    static Bytes ReadAllFileBytes_2(const std::string& path);
    // Write the bytes (flushed to the storage device), replacing the file.
    static void WriteFileBytes(const std::string& path, ByteView bytes);
    static void WriteFileBytes_2(const std::string& path, ByteView bytes);
    // UTF-8 unless a byte-order mark at the start names another Unicode encoding (the mark is not
    // part of the text); throw when missing.
    static std::string ReadAllFileTexts(const std::string& path);
    // In the value's encoding; a byte-order mark at the start takes precedence.
    static std::string ReadAllFileTextsWithEncode(const std::string& path, const CsEncode* encode);
    // UTF-8 without a byte-order mark.
    static void WriteFileTexts(const std::string& path, const std::string& text);
    // In the value's encoding, after its byte-order mark where it has one.
    static void WriteFileTextsWithEncode(const std::string& path, const std::string& text,
                                         const CsEncode* encode);
    // Opens (creating) the file for reading and writing and takes an exclusive lock on it; none when
    // it cannot be opened or another holder has it locked.
    static std::shared_ptr<FileLock> LockFile(const std::string& path);
    static void UnlockFile(const std::shared_ptr<FileLock>& lock);
    // True when the file cannot be opened for reading and writing or is locked; false when missing.
    static bool IsFileLock(const std::string& path);

    // "*" and "?" matching on UTF-16 code units, whole name.
    static bool WildcardMatch(const std::string& name, const std::string& pattern);

private:
    FileTools() = default;
};

}  // namespace Game::Vek
