// Schema: the type database one "pb.State" holds — message and enum types by full name (".pkg.Msg"),
// their fields sorted by number, oneofs and enum values. Type objects never move or die while the
// schema lives: a type referenced before its definition is a placeholder that a later load fills in,
// and a cleared type becomes a placeholder again, so field->type pointers stay valid. While a message
// is being encoded or decoded (hooks may run script code) the schema counts as busy and refuses changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pb {

// Numbers as in descriptor.proto's FieldDescriptorProto.Type.
enum class FieldType : uint8_t {
    Double = 1,
    Float = 2,
    Int64 = 3,
    Uint64 = 4,
    Int32 = 5,
    Fixed64 = 6,
    Fixed32 = 7,
    Bool = 8,
    String = 9,
    Group = 10,
    Message = 11,
    Bytes = 12,
    Uint32 = 13,
    Enum = 14,
    Sfixed32 = 15,
    Sfixed64 = 16,
    Sint32 = 17,
    Sint64 = 18,
};

const char* fieldTypeName(FieldType t);
// The wire type a single value of `t` uses.
inline uint32_t wireTypeOf(FieldType t) {
    switch (t) {
        case FieldType::Double:
        case FieldType::Fixed64:
        case FieldType::Sfixed64:
            return 1;
        case FieldType::Float:
        case FieldType::Fixed32:
        case FieldType::Sfixed32:
            return 5;
        case FieldType::String:
        case FieldType::Bytes:
        case FieldType::Message:
            return 2;
        case FieldType::Group:
            return 3;
        default:
            return 0;
    }
}
// Scalars that may be packed: everything but strings, bytes, messages and groups.
bool isPackable(FieldType t);
bool isSignedInteger(FieldType t);

struct Type;

struct Field {
    std::string name;
    int32_t number = 0;
    FieldType type = FieldType::Int32;
    Type* typeRef = nullptr;  // message, enum or map entry type
    bool repeated = false;
    bool packed = false;
    bool proto3Optional = false;
    bool extension = false;  // added by an `extend`; kept when its message is loaded again
    int oneofIndex = -1;
    bool hasDefault = false;
    std::string defaultValue;  // as the descriptor spells it (bytes are C-escaped)
    // Slot of the name's Lua string in the owning state's cache (see FieldNames); 0 until first use.
    mutable int32_t nameSlot = 0;

    bool isMap() const;
};

struct EnumValue {
    std::string name;
    int32_t number = 0;
};

struct Type {
    enum class Kind : uint8_t { Message, Enum };

    std::string name;      // ".pkg.Outer.Inner"
    std::string basename;  // "Inner"
    Kind kind = Kind::Message;
    bool defined = false;
    bool isMap = false;
    bool proto3 = false;
    std::vector<Field> fields;  // sorted by number
    std::vector<std::string> oneofs;
    std::vector<EnumValue> values;  // declaration order

    const Field* fieldByNumber(uint32_t number) const {
        if (number < dense_.size()) {
            const int32_t i = dense_[number];
            return i ? &fields[static_cast<size_t>(i - 1)] : nullptr;
        }
        return fieldByNumberSparse(number);
    }
    const Field* fieldByName(std::string_view name) const;
    const EnumValue* valueByName(std::string_view name) const;
    // The value of `number`; of aliases, the one declared last.
    const EnumValue* valueByNumber(int32_t number) const;
    // Indexes of the fields of oneof `oneofIndex` when it has more than one member, else empty.
    const std::vector<uint32_t>& oneofSiblings(int oneofIndex) const;

    // Forgets the definition, keeping the object (and pointers to it) alive.
    void reset();
    // Removes one field; false when there is no such field.
    bool removeField(const Field* f);
    // Sorts fields and rebuilds the lookup tables; call after filling fields or values.
    void index();

private:
    const Field* fieldByNumberSparse(uint32_t number) const;

    std::vector<int32_t> dense_;  // number -> field index + 1, for small numbers
    std::unordered_map<std::string, uint32_t> fieldNames_;
    std::unordered_map<std::string, uint32_t> valueNames_;
    std::unordered_map<int32_t, uint32_t> valueNumbers_;
    std::vector<std::vector<uint32_t>> oneofMembers_;
};

class Schema {
public:
    using TypeMap = std::map<std::string, std::unique_ptr<Type>, std::less<>>;

    // A defined type by full name, or null.
    Type* find(std::string_view fullName) const;
    // A defined type by the name scripts give: ".pkg.Msg", or "pkg.Msg" meaning the same.
    Type* lookup(std::string_view name) const;
    // The type object for `fullName`, created as a placeholder when new.
    Type& obtain(std::string_view fullName);
    const TypeMap& types() const { return types_; }

    void clearAll();
    // Turns the type back into a placeholder; false when it was not defined.
    bool remove(std::string_view fullName);

    bool busy() const { return busy_ > 0; }
    // Hands out FieldNames slots; they stay valid for the schema's lifetime.
    int32_t newNameSlot() { return ++nameSlots_; }

    // Marks the schema busy for the lifetime of an encode or decode.
    class Use {
    public:
        explicit Use(Schema& s) : s_(s) { ++s_.busy_; }
        ~Use() { --s_.busy_; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Schema& s_;
    };

private:
    Type* lookupSlow(std::string_view name) const;

    // Names scripts looked up last, by a hash of the text: a hit skips building the full name and the
    // map walk, which every pb.encode / pb.decode call pays. Type objects never go away, so an entry
    // stays right; whether the type is defined is checked on each hit.
    struct Recent {
        std::string name;
        Type* type = nullptr;
    };
    mutable Recent recent_[8];

    TypeMap types_;
    int busy_ = 0;
    int32_t nameSlots_ = 0;
};

}  // namespace pb
