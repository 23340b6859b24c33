// System.IO.FileStream for scripts: a stream over one file. Modes: 1 CreateNew (fails when the file
// exists), 2 Create, 3 Open (fails when missing), 4 OpenOrCreate, 5 Truncate (fails when missing),
// 6 Append (write only, never before the old end); access: 1 Read, 2 Write, 3 ReadWrite (default:
// Write for Append, else ReadWrite). A stream that can write works on a temporary copy in the file's
// folder and renames it over the file on Close (or when the stream is collected), so a crash or a
// full disk never leaves a half-written file and other readers see the old content until then. A
// failure throws std::runtime_error, which scripts see as an error. Main thread (one owner).
#pragma once

#include <string>

#include "script_runtime/Stream.h"

namespace System::IO {

class FileStream : public Stream {
public:
    enum FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
    enum FileAccess { Read = 1, Write = 2, ReadWrite = 3 };

    FileStream(const std::string& path, int mode);
    FileStream(const std::string& path, int mode, int access);
    ~FileStream() override;

    const std::string& Name() const { return path_; }

    bool CanRead() const override { return fd_ >= 0 && (access_ & Read); }
    bool CanWrite() const override { return fd_ >= 0 && (access_ & Write); }
    bool CanSeek() const override { return fd_ >= 0; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t position) override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t length) override;
    void Flush() override;
    void Close() override;

protected:
    int ReadInto(uint8_t* dst, int count) override;
    void WriteFrom(const uint8_t* src, int count) override;

private:
    void Require(bool ok, const char* what) const;
    void CheckOpen(const char* op) const;

    std::string path_;
    std::string temp_;  // the working copy of a writable stream
    int fd_ = -1;
    int access_ = 0;
    int64_t appendFloor_ = -1;  // Append: the old end, which the position never goes below
};

}  // namespace System::IO
