// System.IO.Stream for scripts: a sequence of bytes with a position, read and written through
// script byte arrays. Read fills buffer[offset .. offset+count) and gives the number of bytes read
// (0 at the end); Write takes bytes[offset .. offset+count) from a byte array or a Lua string. Seek
// origins: 0 begin, 1 current, 2 end. A range outside the buffer, an operation the stream cannot do
// (reading a write-only stream, seeking an append stream backwards) and any use after Close throw,
// which scripts see as an error. FileStream is the one kind scripts create.
#pragma once

#include <cstdint>
#include <span>

#include "lua/ByteArray.h"

namespace System::IO {

class Stream {
public:
    enum SeekOrigin { Begin = 0, Current = 1, End = 2 };

    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t position) = 0;

    int Read(const lua::ByteArray& buffer, int offset, int count);
    // The next byte, or -1 at the end.
    int ReadByte();
    void Write(std::span<const uint8_t> bytes, int offset, int count);
    // For C++ callers: reads up to dst.size() bytes into dst; the number read, 0 at the end.
    int ReadSome(std::span<uint8_t> dst);
    void WriteByte(int value);
    virtual int64_t Seek(int64_t offset, int origin) = 0;
    virtual void SetLength(int64_t length) = 0;
    virtual void Flush() = 0;
    // Idempotent; the destructor of each kind closes too.
    virtual void Close() = 0;
    void Dispose() { Close(); }

protected:
    Stream() = default;
    virtual int ReadInto(uint8_t* dst, int count) = 0;
    virtual void WriteFrom(const uint8_t* src, int count) = 0;
};

}  // namespace System::IO
