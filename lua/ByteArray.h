// A byte array shared between C++ and scripts, the binding's form of the framework's byte buffers.
// It is a reference: copies share one buffer, and the same buffer pushed twice gives the same
// userdata. A default-constructed ByteArray is null (scripts see nil). Scripts index it from 1,
// read its Length, turn it into a Lua string with AsString, and create one with
// ByteArray.New(size or string). Parameters that take bytes accept a byte array or a Lua string.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct lua_State;

namespace lua {

class ByteArray {
public:
    ByteArray() = default;  // null
    explicit ByteArray(size_t size) : data_(std::make_shared<std::vector<uint8_t>>(size)) {}
    explicit ByteArray(std::vector<uint8_t> bytes)
        : data_(std::make_shared<std::vector<uint8_t>>(std::move(bytes))) {}
    explicit ByteArray(std::string_view bytes)
        : data_(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end())) {}
    explicit ByteArray(std::shared_ptr<std::vector<uint8_t>> shared) : data_(std::move(shared)) {}

    bool IsNull() const { return !data_; }
    explicit operator bool() const { return static_cast<bool>(data_); }
    size_t size() const { return data_ ? data_->size() : 0; }
    // The buffer; a null array has none (check IsNull first).
    std::vector<uint8_t>& bytes() const { return *data_; }
    std::span<const uint8_t> view() const {
        return data_ ? std::span<const uint8_t>(*data_) : std::span<const uint8_t>();
    }
    const std::shared_ptr<std::vector<uint8_t>>& shared() const { return data_; }
    bool operator==(const ByteArray& o) const { return data_ == o.data_; }

    // Script side.
    static void Push(lua_State* L, const ByteArray& a);
    // A byte-array userdata (not a string).
    static bool IsByteArray(lua_State* L, int idx);
    // The array at idx: the shared one for a byte array, a new copy for a string, null for nil;
    // nullopt for anything else.
    static std::optional<ByteArray> From(lua_State* L, int idx);
    // The bytes at idx without copying (valid while the value stays on the stack); nullopt when it
    // is neither a byte array nor a string.
    static std::optional<std::span<const uint8_t>> ViewAt(lua_State* L, int idx);
    // Installs the metatable and the ByteArray global.
    static void Open(lua_State* L);

private:
    std::shared_ptr<std::vector<uint8_t>> data_;
};

}  // namespace lua
