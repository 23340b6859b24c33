#include "lua/modules/pb/Schema.h"

#include <algorithm>

namespace pb {

namespace {
// Field numbers below this get a direct lookup slot; typical schemas number their fields densely.
constexpr uint32_t kDenseLimit = 256;
const std::vector<uint32_t> kNoSiblings;
}  // namespace

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Double:
            return "double";
        case FieldType::Float:
            return "float";
        case FieldType::Int64:
            return "int64";
        case FieldType::Uint64:
            return "uint64";
        case FieldType::Int32:
            return "int32";
        case FieldType::Fixed64:
            return "fixed64";
        case FieldType::Fixed32:
            return "fixed32";
        case FieldType::Bool:
            return "bool";
        case FieldType::String:
            return "string";
        case FieldType::Group:
            return "group";
        case FieldType::Message:
            return "message";
        case FieldType::Bytes:
            return "bytes";
        case FieldType::Uint32:
            return "uint32";
        case FieldType::Enum:
            return "enum";
        case FieldType::Sfixed32:
            return "sfixed32";
        case FieldType::Sfixed64:
            return "sfixed64";
        case FieldType::Sint32:
            return "sint32";
        case FieldType::Sint64:
            return "sint64";
    }
    return "unknown";
}

bool isPackable(FieldType t) {
    return t != FieldType::String && t != FieldType::Bytes && t != FieldType::Message &&
           t != FieldType::Group;
}

bool isSignedInteger(FieldType t) {
    switch (t) {
        case FieldType::Int32:
        case FieldType::Int64:
        case FieldType::Sint32:
        case FieldType::Sint64:
        case FieldType::Sfixed32:
        case FieldType::Sfixed64:
        case FieldType::Enum:
            return true;
        default:
            return false;
    }
}

bool Field::isMap() const {
    return repeated && typeRef != nullptr && typeRef->isMap;
}

const Field* Type::fieldByNumberSparse(uint32_t number) const {
    auto it = std::lower_bound(fields.begin(), fields.end(), number, [](const Field& f, uint32_t n) {
        return static_cast<uint32_t>(f.number) < n;
    });
    return it != fields.end() && static_cast<uint32_t>(it->number) == number ? &*it : nullptr;
}

const Field* Type::fieldByName(std::string_view name) const {
    auto it = fieldNames_.find(std::string(name));
    return it == fieldNames_.end() ? nullptr : &fields[it->second];
}

const EnumValue* Type::valueByName(std::string_view name) const {
    auto it = valueNames_.find(std::string(name));
    return it == valueNames_.end() ? nullptr : &values[it->second];
}

const EnumValue* Type::valueByNumber(int32_t number) const {
    auto it = valueNumbers_.find(number);
    return it == valueNumbers_.end() ? nullptr : &values[it->second];
}

const std::vector<uint32_t>& Type::oneofSiblings(int oneofIndex) const {
    if (oneofIndex < 0 || static_cast<size_t>(oneofIndex) >= oneofMembers_.size()) return kNoSiblings;
    return oneofMembers_[static_cast<size_t>(oneofIndex)];
}

void Type::reset() {
    defined = false;
    isMap = false;
    proto3 = false;
    fields.clear();
    oneofs.clear();
    values.clear();
    index();
}

bool Type::removeField(const Field* f) {
    if (f == nullptr || f < fields.data() || f >= fields.data() + fields.size()) return false;
    fields.erase(fields.begin() + (f - fields.data()));
    index();
    return true;
}

void Type::index() {
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.number < b.number; });
    // A later definition of the same number replaces the earlier one.
    std::vector<Field> unique;
    unique.reserve(fields.size());
    for (auto& f : fields) {
        if (!unique.empty() && unique.back().number == f.number)
            unique.back() = std::move(f);
        else
            unique.push_back(std::move(f));
    }
    fields = std::move(unique);

    dense_.clear();
    fieldNames_.clear();
    oneofMembers_.assign(oneofs.size(), {});
    for (uint32_t i = 0; i < fields.size(); ++i) {
        const auto n = static_cast<uint32_t>(fields[i].number);
        if (n < kDenseLimit) {
            if (dense_.size() <= n) dense_.resize(n + 1, 0);
            dense_[n] = static_cast<int32_t>(i + 1);
        }
        fieldNames_.emplace(fields[i].name, i);
        const int o = fields[i].oneofIndex;
        if (o >= 0 && static_cast<size_t>(o) < oneofMembers_.size())
            oneofMembers_[static_cast<size_t>(o)].push_back(i);
    }
    for (auto& members : oneofMembers_)
        if (members.size() < 2) members.clear();

    valueNames_.clear();
    valueNumbers_.clear();
    for (uint32_t i = 0; i < values.size(); ++i) {
        valueNames_.emplace(values[i].name, i);
        valueNumbers_.insert_or_assign(values[i].number, i);  // of aliases, the last name counts
    }
}

Type* Schema::find(std::string_view fullName) const {
    auto it = types_.find(fullName);
    return it != types_.end() && it->second->defined ? it->second.get() : nullptr;
}

Type* Schema::lookup(std::string_view name) const {
    if (name.empty()) return nullptr;
    const size_t n = name.size();
    Recent& r = recent_[(n ^ static_cast<unsigned char>(name[n - 1]) ^
                         static_cast<size_t>(static_cast<unsigned char>(name[n / 2])) << 1) &
                        7];
    if (r.type != nullptr && r.name == name) return r.type->defined ? r.type : nullptr;
    Type* t = lookupSlow(name);
    if (t != nullptr) {
        r.name.assign(name.data(), n);
        r.type = t;
    }
    return t;
}

Type* Schema::lookupSlow(std::string_view name) const {
    if (!name.empty() && name.front() == '.') return find(name);
    std::string full;
    full.reserve(name.size() + 1);
    full.push_back('.');
    full.append(name.data(), name.size());
    return find(full);
}

Type& Schema::obtain(std::string_view fullName) {
    auto it = types_.find(fullName);
    if (it != types_.end()) return *it->second;
    auto t = std::make_unique<Type>();
    t->name = std::string(fullName);
    const size_t dot = t->name.rfind('.');
    t->basename = dot == std::string::npos ? t->name : t->name.substr(dot + 1);
    Type& ref = *t;
    types_.emplace(t->name, std::move(t));
    return ref;
}

void Schema::clearAll() {
    // Reset rather than erase: field name slots and cached pointers stay valid until the schema dies.
    for (auto& entry : types_) entry.second->reset();
}

bool Schema::remove(std::string_view fullName) {
    auto it = types_.find(fullName);
    if (it == types_.end() || !it->second->defined) return false;
    it->second->reset();
    return true;
}

}  // namespace pb
