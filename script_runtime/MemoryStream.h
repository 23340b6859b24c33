// System::IO::MemoryStream: a stream over bytes held in memory, readable, writable and seekable,
// growing as it is written (a gap left by seeking past the end reads as zeros). The stream forms
// of ZlibCompress give their results as one; scripts see it as a System.IO.Stream. Use after Close
// throws. Main thread (one owner).
#pragma once

#include <vector>

#include "script_runtime/Stream.h"

namespace System::IO {

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool CanRead() const override { return open_; }
    bool CanWrite() const override { return open_; }
    bool CanSeek() const override { return open_; }
    int64_t Length() const override;
    int64_t Position() const override;
    void SetPosition(int64_t position) override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetLength(int64_t length) override;
    void Flush() override {}
    void Close() override;

protected:
    int ReadInto(uint8_t* dst, int count) override;
    void WriteFrom(const uint8_t* src, int count) override;

private:
    void CheckOpen(const char* op) const;

    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
    bool open_ = true;
};

}  // namespace System::IO
