#include "lua/modules/pb/MessageDecoder.h"

#include <cstring>

#include "lua/modules/pb/DefaultValues.h"

namespace pb {

namespace {

// Nesting limit for messages, map entries and default messages (protobuf's own parsers use 100).
constexpr int kMaxDepth = 100;

bool isEmptyTable(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    lua_pushnil(L);
    if (lua_next(L, idx) != 0) {
        lua_pop(L, 2);
        return false;
    }
    return true;
}

int optionalTable(lua_State* L, int from, const char* key) {
    lua_pushstring(L, key);
    if (lua_rawget(L, from) == LUA_TTABLE) return lua_gettop(L);
    lua_pop(L, 1);
    return 0;
}

// 64-bit values are plain integers under the default option: no call for them.
inline void push64(lua_State* L, uint64_t v, bool isSigned, Int64Mode mode) {
    if (mode == Int64Mode::Number)
        lua_pushinteger(L, static_cast<lua_Integer>(v));
    else
        pushInt64(L, v, isSigned, mode);
}

int64_t unzigzag32(uint64_t v) {
    const auto n = static_cast<uint32_t>(v);
    return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1)));
}
uint64_t unzigzag64(uint64_t v) {
    return (v >> 1) ^ (0 - (v & 1));
}

}  // namespace

MessageDecoder::MessageDecoder(lua_State* L, const Options& options, FieldNames& names)
    : L_(L), o_(options), names_(names) {
    if (o_.hooks) {
        PbContext::pushTable(L, PbContext::Table::Hooks);
        if (isEmptyTable(L, -1))
            lua_pop(L, 1);
        else
            hooks_ = lua_gettop(L);
    }
    PbContext::pushTable(L, PbContext::Table::Defaults);
    if (isEmptyTable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    userDefaults_ = lua_gettop(L);
    arrayMeta_ = optionalTable(L, userDefaults_, "*array");
    mapMeta_ = optionalTable(L, userDefaults_, "*map");
}

void MessageDecoder::decode(const Type& type, std::string_view data, int table, bool fresh) {
    WireReader r(data.data(), 0, data.size());
    message(type, r, table, 0, fresh);
    lua_pushvalue(L_, table);
    applyHook(type);
}

void MessageDecoder::newTable(const Type& t) {
    lua_createtable(L_, 0, static_cast<int>(t.fields.size() < 64 ? t.fields.size() : 64));
}

void MessageDecoder::message(const Type& t, WireReader& r, int table, int depth, bool fresh) {
    if (depth > kMaxDepth) luaL_error(L_, "message nesting too deep (more than %d levels)", kMaxDepth);
    luaL_checkstack(L_, 16, "message nesting too deep");
    if (o_.defaultsFor(t) == DefaultsMode::Metatable) {
        DefaultValues::pushTable(L_, t, o_);
        // The default table answers lookups of absent fields through its own __index.
        lua_pushliteral(L_, "__index");
        if (lua_rawget(L_, -2) == LUA_TNIL) {
            lua_pushliteral(L_, "__index");
            lua_pushvalue(L_, -3);
            lua_rawset(L_, -4);
        }
        lua_pop(L_, 1);
        lua_setmetatable(L_, table);
    }
    SeenFields seen;
    SeenFields* tracked = fresh ? &seen : nullptr;
    // The list of the repeated message field read last stays on the stack at `list` with its length,
    // so the elements of a run (the usual layout) are appended without looking the list up again.
    const Field* listField = nullptr;
    int list = 0;
    lua_Integer listLength = 0;
    while (!r.atEnd()) {
        uint32_t number = 0, wireType = 0;
        if (!r.tag(number, wireType)) fault(r);
        const Field* f = t.fieldByNumber(number);
        if (f == nullptr || f->type == FieldType::Group) {
            if (!r.skip(wireType, number)) fault(r);
            continue;
        }
        if (f->type == FieldType::Message && wireType == kBytes) {
            if (f->repeated && !f->isMap()) {
                if (listField != f) {
                    pushContainer(*f, table, arrayMeta_);
                    if (list != 0)
                        lua_replace(L_, list);
                    else
                        list = lua_gettop(L_);
                    listField = f;
                    listLength = static_cast<lua_Integer>(lua_rawlen(L_, list));
                    if (tracked != nullptr) tracked->mark(static_cast<size_t>(f - t.fields.data()));
                }
                subMessage(*f->typeRef, r, depth);
                lua_rawseti(L_, list, ++listLength);
                continue;
            }
        } else if (!f->repeated && f->oneofIndex < 0 && wireType == wireTypeOf(f->type)) {
            // A singular scalar: the common case, without the general path's checks.
            names_.push(*f);
            scalar(*f, f->type, r);
            lua_rawset(L_, table);
            if (tracked != nullptr) tracked->mark(static_cast<size_t>(f - t.fields.data()));
            continue;
        }
        field(t, *f, wireType, r, table, depth, tracked);
    }
    if (list != 0) lua_settop(L_, list - 1);
    finishMessage(t, table, depth, tracked);
}

void MessageDecoder::field(const Type& owner, const Field& f, uint32_t wireType, WireReader& r, int table,
                           int depth, SeenFields* seen) {
    size_t b = 0, e = 0;
    if (seen != nullptr) seen->mark(static_cast<size_t>(&f - owner.fields.data()));
    if (f.isMap()) {
        if (wireType != kBytes) mismatch(f, wireType, r);
        if (!r.bytes(b, e)) fault(r);
        pushContainer(f, table, mapMeta_);
        WireReader entry(r.base(), b, e);
        mapEntry(f, entry, lua_gettop(L_), depth + 1);
        lua_pop(L_, 1);
        return;
    }
    if (f.repeated) {
        pushContainer(f, table, arrayMeta_);
        const int array = lua_gettop(L_);
        auto n = static_cast<lua_Integer>(lua_rawlen(L_, array));
        if (wireType == kBytes && isPackable(f.type)) {
            if (!r.bytes(b, e)) fault(r);
            WireReader packed(r.base(), b, e);
            while (!packed.atEnd()) {
                scalar(f, f.type, packed);
                lua_rawseti(L_, array, ++n);
            }
        } else if (wireType == wireTypeOf(f.type)) {
            if (f.type == FieldType::Message)
                subMessage(*f.typeRef, r, depth);
            else
                scalar(f, f.type, r);
            lua_rawseti(L_, array, ++n);
        } else {
            mismatch(f, wireType, r);
        }
        lua_pop(L_, 1);
        return;
    }
    if (wireType != wireTypeOf(f.type)) mismatch(f, wireType, r);
    names_.push(f);
    if (f.type == FieldType::Message) {
        if (!r.bytes(b, e)) fault(r);
        WireReader sub(r.base(), b, e);
        // A message seen twice merges into the first, as protobuf parsers do.
        lua_pushvalue(L_, -1);
        const bool fresh = lua_rawget(L_, table) != LUA_TTABLE;
        if (fresh) {
            lua_pop(L_, 1);
            newTable(*f.typeRef);
        }
        message(*f.typeRef, sub, lua_gettop(L_), depth + 1, fresh);
        applyHook(*f.typeRef);
    } else {
        scalar(f, f.type, r);
    }
    lua_rawset(L_, table);
    if (f.oneofIndex >= 0) oneofMember(owner, f, table);
}

void MessageDecoder::oneofMember(const Type& owner, const Field& f, int table) {
    for (const uint32_t i : owner.oneofSiblings(f.oneofIndex)) {
        const Field& other = owner.fields[i];
        if (&other == &f) continue;
        names_.push(other);
        lua_pushnil(L_);
        lua_rawset(L_, table);
    }
    // The message names the member that is set under the oneof's name; a proto3 `optional` field's
    // oneof is only how the descriptor marks presence, so it gets no key.
    if (f.proto3Optional || static_cast<size_t>(f.oneofIndex) >= owner.oneofs.size()) return;
    const std::string& oneof = owner.oneofs[static_cast<size_t>(f.oneofIndex)];
    lua_pushlstring(L_, oneof.data(), oneof.size());
    names_.push(f);
    lua_rawset(L_, table);
}

void MessageDecoder::mapEntry(const Field& f, WireReader& r, int map, int depth) {
    const Type& entryType = *f.typeRef;
    const Field* kf = entryType.fieldByNumber(1);
    const Field* vf = entryType.fieldByNumber(2);
    if (kf == nullptr || vf == nullptr || kf->type == FieldType::Message) return;  // not a usable map entry
    if (depth > kMaxDepth) luaL_error(L_, "message nesting too deep (more than %d levels)", kMaxDepth);
    luaL_checkstack(L_, 16, "message nesting too deep");
    const bool messageValue = vf->type == FieldType::Message;
    DefaultValues::pushZero(L_, *kf, o_);
    const int key = lua_gettop(L_);
    DefaultValues::pushZero(L_, *vf, o_);
    const int value = lua_gettop(L_);
    while (!r.atEnd()) {
        uint32_t number = 0, wireType = 0;
        if (!r.tag(number, wireType)) fault(r);
        const Field* target = number == 1 ? kf : number == 2 ? vf : nullptr;
        if (target == nullptr || target->type == FieldType::Group) {
            if (!r.skip(wireType, number)) fault(r);
            continue;
        }
        if (wireType != wireTypeOf(target->type)) mismatch(*target, wireType, r);
        if (target == vf && messageValue) {
            size_t b = 0, e = 0;
            if (!r.bytes(b, e)) fault(r);
            WireReader sub(r.base(), b, e);
            const bool fresh = !lua_istable(L_, value);
            if (fresh) {
                newTable(*vf->typeRef);
                lua_replace(L_, value);
            }
            message(*vf->typeRef, sub, value, depth + 1, fresh);
        } else {
            scalar(*target, target->type, r);
            lua_replace(L_, target == kf ? key : value);
        }
    }
    if (messageValue) {
        if (!lua_istable(L_, value)) {
            newTable(*vf->typeRef);
            lua_replace(L_, value);
            WireReader empty("", 0, 0);
            message(*vf->typeRef, empty, value, depth + 1, true);
        }
        lua_pushvalue(L_, value);
        applyHook(*vf->typeRef);
        lua_replace(L_, value);
    }
    lua_rawset(L_, map);
}

void MessageDecoder::subMessage(const Type& t, WireReader& r, int depth) {
    size_t b = 0, e = 0;
    if (!r.bytes(b, e)) fault(r);
    WireReader sub(r.base(), b, e);
    newTable(t);
    message(t, sub, lua_gettop(L_), depth + 1, true);
    applyHook(t);
}

void MessageDecoder::finishMessage(const Type& t, int table, int depth, const SeenFields* seen) {
    const DefaultsMode mode = o_.defaultsFor(t);
    // Absent repeated and map fields are empty tables when defaults are copied in, or when asked for.
    const bool arrays = o_.decodeDefaultArray || mode == DefaultsMode::Copy;
    if (arrays || o_.decodeDefaultMessage) {
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const Field& f = t.fields[i];
            const bool array = f.repeated && arrays;
            const bool message = !f.repeated && o_.decodeDefaultMessage && f.type == FieldType::Message &&
                                 f.oneofIndex < 0 && f.typeRef != nullptr;
            if (!array && !message) continue;
            if (seen == nullptr || !seen->knownAbsent(i)) {
                names_.push(f);
                if (lua_rawget(L_, table) != LUA_TNIL) {
                    lua_pop(L_, 1);
                    continue;
                }
                lua_pop(L_, 1);
            }
            if (array) {
                pushContainer(f, table, f.isMap() ? mapMeta_ : arrayMeta_);
                lua_pop(L_, 1);
            } else {
                names_.push(f);
                defaultMessage(*f.typeRef, depth + 1);
                lua_rawset(L_, table);
            }
        }
    }
    if (mode == DefaultsMode::Copy) DefaultValues::fill(L_, table, t, o_, userDefaults_, names_, seen);
}

void MessageDecoder::defaultMessage(const Type& t, int depth) {
    for (const Type* open : defaultChain_) {
        if (open == &t) {
            lua_pushnil(L_);  // a type that contains itself gets one default level, not endless ones
            return;
        }
    }
    defaultChain_.push_back(&t);
    newTable(t);
    WireReader empty("", 0, 0);
    message(t, empty, lua_gettop(L_), depth, true);
    defaultChain_.pop_back();
    applyHook(t);
}

void MessageDecoder::applyHook(const Type& t) {
    if (hooks_ == 0) return;
    lua_pushlstring(L_, t.name.data(), t.name.size());
    if (lua_rawget(L_, hooks_) != LUA_TFUNCTION) {
        lua_pop(L_, 1);
        return;
    }
    lua_pushvalue(L_, -2);
    lua_call(L_, 1, 1);
    if (lua_isnil(L_, -1))
        lua_pop(L_, 1);
    else
        lua_remove(L_, -2);
}

void MessageDecoder::pushContainer(const Field& f, int table, int meta) {
    names_.push(f);
    if (lua_rawget(L_, table) == LUA_TTABLE) return;
    lua_pop(L_, 1);
    lua_newtable(L_);
    if (meta != 0) {
        lua_pushvalue(L_, meta);
        lua_setmetatable(L_, -2);
    }
    names_.push(f);
    lua_pushvalue(L_, -2);
    lua_rawset(L_, table);
}

void MessageDecoder::scalar(const Field& f, FieldType type, WireReader& r) {
    // One switch both reads the wire value and pushes the Lua value.
    uint64_t v = 0;
    uint32_t v32 = 0;
    switch (type) {
        case FieldType::Int32:
            if (!r.varint(v)) fault(r);
            lua_pushinteger(L_, static_cast<int32_t>(v));
            return;
        case FieldType::Uint32:
            if (!r.varint(v)) fault(r);
            lua_pushinteger(L_, static_cast<uint32_t>(v));
            return;
        case FieldType::Sint32:
            if (!r.varint(v)) fault(r);
            lua_pushinteger(L_, unzigzag32(v));
            return;
        case FieldType::Int64:
            if (!r.varint(v)) fault(r);
            push64(L_, v, true, o_.int64Mode);
            return;
        case FieldType::Uint64:
            if (!r.varint(v)) fault(r);
            push64(L_, v, false, o_.int64Mode);
            return;
        case FieldType::Sint64:
            if (!r.varint(v)) fault(r);
            push64(L_, unzigzag64(v), true, o_.int64Mode);
            return;
        case FieldType::Bool:
            if (!r.varint(v)) fault(r);
            lua_pushboolean(L_, v != 0);
            return;
        case FieldType::Enum: {
            if (!r.varint(v)) fault(r);
            const auto n = static_cast<int32_t>(v);
            const EnumValue* ev =
                o_.enumAsName && f.typeRef != nullptr ? f.typeRef->valueByNumber(n) : nullptr;
            if (ev != nullptr)
                lua_pushlstring(L_, ev->name.data(), ev->name.size());
            else
                lua_pushinteger(L_, n);
            if (f.typeRef != nullptr) applyHook(*f.typeRef);
            return;
        }
        case FieldType::Fixed32:
            if (!r.fixed32(v32)) fault(r);
            lua_pushinteger(L_, v32);
            return;
        case FieldType::Sfixed32:
            if (!r.fixed32(v32)) fault(r);
            lua_pushinteger(L_, static_cast<int32_t>(v32));
            return;
        case FieldType::Float: {
            if (!r.fixed32(v32)) fault(r);
            float x;
            std::memcpy(&x, &v32, 4);
            lua_pushnumber(L_, x);
            return;
        }
        case FieldType::Fixed64:
            if (!r.fixed64(v)) fault(r);
            push64(L_, v, false, o_.int64Mode);
            return;
        case FieldType::Sfixed64:
            if (!r.fixed64(v)) fault(r);
            push64(L_, v, true, o_.int64Mode);
            return;
        case FieldType::Double: {
            if (!r.fixed64(v)) fault(r);
            double x;
            std::memcpy(&x, &v, 8);
            lua_pushnumber(L_, x);
            return;
        }
        case FieldType::String:
        case FieldType::Bytes: {
            std::string_view s;
            if (!r.bytes(s)) fault(r);
            lua_pushlstring(L_, s.data(), s.size());
            return;
        }
        case FieldType::Message:
        case FieldType::Group:
            lua_pushnil(L_);
            return;
    }
}

void MessageDecoder::mismatch(const Field& f, uint32_t wireType, WireReader& r) {
    luaL_error(L_, "type mismatch for field '%s' at offset %d, %s expected for type %s, got %s",
               f.name.c_str(), static_cast<int>(r.pos() + 1), wireTypeName(wireTypeOf(f.type)),
               fieldTypeName(f.type), wireTypeName(wireType));
}

void MessageDecoder::fault(WireReader& r) {
    char text[160];
    r.faultText(text, sizeof text);
    luaL_error(L_, "%s", text);
}

}  // namespace pb
