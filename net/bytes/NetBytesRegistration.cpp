// Script surface of the byte-array pool, the big-endian codec and the packet buffer. Byte arrays
// cross as the binding's ByteArray sharing the pool's array, so a script holding GetStreamBytes()
// sees the same bytes the network code sends.
#include "net/bytes/NetBytesRegistration.h"

#include <lua.hpp>

#include "engine/text/Utf8.h"
#include "lua/Binding.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/ByteMemoryCache.h"

namespace Game::Vek::net_registration {

namespace {

using lua::ByteArray;

ByteArray Wrap(vessa::ByteArray a) {
    return ByteArray(std::move(a));
}

// ByteArrayHelper.write(array, value): the Lua type of value picks the form.
int WriteByType(lua_State* L) {
    bool bad = false;
    {
        std::optional<ByteArray> a = lua_gettop(L) == 2 ? ByteArray::From(L, 1) : std::nullopt;
        if (!a || a->IsNull()) {
            bad = true;
        } else if (lua_type(L, 2) == LUA_TBOOLEAN) {
            ByteArrayHelper::write(a->shared(), static_cast<bool>(lua_toboolean(L, 2)));
        } else if (lua_type(L, 2) == LUA_TNUMBER) {
            ByteArrayHelper::write(a->shared(), lua::Stack<int32_t>::Get(L, 2));
        } else if (int64_t* s = lua::ToInt64Box(L, 2)) {
            ByteArrayHelper::write(a->shared(), *s);
        } else if (uint64_t* u = lua::ToUInt64Box(L, 2)) {
            ByteArrayHelper::write(a->shared(), *u);
        } else {
            bad = true;
        }
    }
    if (bad) return luaL_error(L, "invalid arguments to method: ByteArrayHelper.write");
    return 0;
}

void RegisterPool(lua::Registry& reg) {
    auto cls = reg.Class<ByteMemoryCache>("Game.Vek.ByteMemoryCache");
    cls.StaticMethod("GetBytes", [](int size) { return Wrap(ByteMemoryCache::GetBytes(size)); })
        .StaticMethod("PushBytes", [](const ByteArray& a) { ByteMemoryCache::PushBytes(a.shared()); })
        .StaticMethod("ReAllocBytes",
                      [](const ByteArray& a, int needSize) {
                          return Wrap(ByteMemoryCache::ReAllocBytes(a.shared(), needSize));
                      })
        .StaticMethod("InitCache", &ByteMemoryCache::InitCache)
        .StaticMethod("ResetCacheSize", &ByteMemoryCache::ResetCacheSize)
        .StaticProperty("useCache", &ByteMemoryCache::useCache, &ByteMemoryCache::set_useCache)
        .StaticProperty("useLock", &ByteMemoryCache::useLock, &ByteMemoryCache::set_useLock);
    static const char* const kSizes[] = {"size1k",  "size2k",  "size4k",   "size8k",  "size16k",
                                         "size32k", "size64k", "size128k", "size256k"};
    static const char* const kCaps[] = {"max1k",  "max2k",  "max4k",   "max8k",  "max16k",
                                        "max32k", "max64k", "max128k", "max256k"};
    static const char* const kCreated[] = {"alloc1k",  "alloc2k",  "alloc4k",   "alloc8k",  "alloc16k",
                                           "alloc32k", "alloc64k", "alloc128k", "alloc256k"};
    for (int i = 0; i < ByteMemoryCache::kClassCount; ++i) {
        cls.Constant(kSizes[i], ByteMemoryCache::kSizes[static_cast<size_t>(i)]);
        // Caps change only through ResetCacheSize, counters only through the pool: read-only here.
        cls.StaticProperty(kCaps[i], [i] { return ByteMemoryCache::Cap(i); });
        cls.StaticProperty(kCreated[i], [i] { return ByteMemoryCache::Created(i); });
    }
}

void RegisterCodec(lua::Registry& reg) {
    auto read = [](auto fn) {
        return [fn](const ByteArray& a, uint32_t index) { return fn(a.shared(), index); };
    };
    reg.Class<ByteArrayHelper>("ByteArrayHelper")
        .RawStaticMethod("write", &WriteByType)
        .StaticMethod("toBool", read(&ByteArrayHelper::toBool))
        .StaticMethod("toByte", read(&ByteArrayHelper::toByte))
        .StaticMethod("toSByte", read(&ByteArrayHelper::toSByte))
        .StaticMethod("toShort", read(&ByteArrayHelper::toShort))
        .StaticMethod("toUShort", read(&ByteArrayHelper::toUShort))
        .StaticMethod("toInt", read(&ByteArrayHelper::toInt))
        .StaticMethod("toUInt", read(&ByteArrayHelper::toUInt))
        .StaticMethod("toLong", read(&ByteArrayHelper::toLong))
        .StaticMethod("toULong", read(&ByteArrayHelper::toULong))
        .StaticMethod("ByteToString",
                      [](const ByteArray& a) { return ByteArrayHelper::ByteToString(a.shared()); });
}

// ReadString without a copy on the way: valid text is pushed straight from the packet, only text that
// needs the UTF-8 repair goes through a string (kept for the push that follows at once).
std::string_view ReadStringForScript(ByteBuffer& b) {
    std::string_view raw = b.ReadStringBytes();
    if (vessa::Utf8::IsValid(raw)) [[likely]]
        return raw;
    thread_local std::string repaired;
    repaired = vessa::Utf8::ReplaceInvalid(raw);
    return repaired;
}

void RegisterBuffer(lua::Registry& reg) {
    using B = ByteBuffer;
    reg.Class<B>("Game.Vek.ByteBuffer")
        .StaticMethod("New", [](uint32_t intCmd, int size) { return std::make_shared<B>(intCmd, size); })
        .StaticMethod("New",
                      [](uint32_t intCmd, int size, const ByteArray& data) {
                          return std::make_shared<B>(intCmd, size, data.shared());
                      })
        .Constant("NoneByteBufferType", B::NoneByteBufferType)
        .Constant("ReadByteBufferType", B::ReadByteBufferType)
        .Constant("WriteByteBufferType", B::WriteByteBufferType)
        .Method("WriteBoolean", &B::WriteBoolean)
        .Method("WriteByte", &B::WriteByte)
        .Method("WriteSByte", &B::WriteSByte)
        .Method("WriteShort", &B::WriteShort)
        .Method("WriteUShort", &B::WriteUShort)
        .Method("WriteInt", &B::WriteInt)
        .Method("WriteUInt", &B::WriteUInt)
        .Method("WriteLong", &B::WriteLong)
        .Method("WriteULong", &B::WriteULong)
        .Method("WriteDouble", &B::WriteDouble)
        .Method("WriteUDouble", &B::WriteUDouble)
        .Method("WriteString", &B::WriteString)
        .Method("WriteBytes", [](B& b, const ByteArray& a) { b.WriteBytes(a.shared()); })
        .Method("WriteUInt64String", &B::WriteUInt64String)
        .Method("WriteInt64String", &B::WriteInt64String)
        .Method("WriteBuffBytes", [](B& b, const ByteArray& a) { b.WriteBuffBytes(a.shared()); })
        .Method("WriteBuffBytes", [](B& b, const ByteArray& a, int start,
                                     uint32_t size) { b.WriteBuffBytes(a.shared(), start, size); })
        .Method("ReadBoolean", &B::ReadBoolean)
        .Method("ReadByte", &B::ReadByte)
        .Method("ReadSByte", &B::ReadSByte)
        .Method("ReadShort", &B::ReadShort)
        .Method("ReadUShort", &B::ReadUShort)
        .Method("ReadInt", &B::ReadInt)
        .Method("ReadUInt", &B::ReadUInt)
        .Method("ReadLong", &B::ReadLong)
        .Method("ReadULong", &B::ReadULong)
        .Method("ReadDouble", &B::ReadDouble)
        .Method("ReadUDouble", &B::ReadUDouble)
        .Method("ReadString", &ReadStringForScript)
        .Method("ReadBytes", [](B& b) { return Wrap(b.ReadBytes()); })
        .Method("ReadUInt64String", &B::ReadUInt64String)
        .Method("ReadInt64String", &B::ReadInt64String)
        .Method("CanReadBoolean", &B::CanReadBoolean)
        .Method("CanReadByte", &B::CanReadByte)
        .Method("CanReadSByte", &B::CanReadSByte)
        .Method("CanReadShort", &B::CanReadShort)
        .Method("CanReadUShort", &B::CanReadUShort)
        .Method("CanReadInt", &B::CanReadInt)
        .Method("CanReadUInt", &B::CanReadUInt)
        .Method("CanReadLong", &B::CanReadLong)
        .Method("CanReadULong", &B::CanReadULong)
        .Method("CanReadDouble", &B::CanReadDouble)
        .Method("CanReadUDouble", &B::CanReadUDouble)
        .Method("CanReadString", &B::CanReadString)
        .Method("CanReadBytes", &B::CanReadBytes)
        .Method("Release", &B::Release)
        .Property("bHoldRelease", &B::bHoldRelease, &B::set_bHoldRelease)
        .Field("autoReleaseTime", &B::autoReleaseTime)
        .Property("BufferType", &B::BufferType)
        .Property("intCmd", &B::intCmd)
        .Property("intWriteIndex", &B::intWriteIndex, &B::set_intWriteIndex)
        .Property("intReadIndex", &B::intReadIndex, &B::set_intReadIndex)
        .Property("intReadDataSize", &B::intReadDataSize)
        .Property("intReadDataBufferSize", &B::intReadDataBufferSize)
        .Property("isReadEnd", &B::isReadEnd)
        .Method("Get_IsReadEnd", &B::Get_IsReadEnd)
        .Method("GetStreamBytes", [](const B& b) { return Wrap(b.GetStreamBytes()); })
        .Method("GetData", [](const B& b) { return Wrap(b.GetData()); })
        .Method("PrintDebug", &B::PrintDebug)
        .Method("PrintDebugString", &B::PrintDebugString);
}

}  // namespace

}  // namespace Game::Vek::net_registration

void RegisterNetBytes(lua::Registry& reg) {
    using namespace Game::Vek::net_registration;
    RegisterPool(reg);
    RegisterCodec(reg);
    RegisterBuffer(reg);
}
