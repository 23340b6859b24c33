// The message-schema registry and the binding decoder. Scripts register schemas (field lists by
// name; "S" or "C" and a decimal command id name server and client messages, any other name a record
// schema known by name only) and the decoder turns a received body into a script table by the schema
// of its command id. This decoder is forgiving: a failing field clears the packet's success flag, is
// logged, and decoding goes on, so scripts get the table filled as far as the data went. It runs
// inside a protected call of its own, so decoding never raises into its caller, and builds with raw
// sets on the stack of the state it is given; one handle is made, for the result only. The registry
// is static, main-thread process state; it refuses to change while a packet is being decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "lua/TableHandle.h"
#include "net/bytes/ByteBuffer.h"
#include "net/decoders/ProtoInfo.h"

struct lua_State;

namespace Game::Vek {

class LuaProtoData {
public:
    using NameDic = std::unordered_map<std::string, std::shared_ptr<ProtoInfo>>;
    using CmdDic = std::unordered_map<uint32_t, std::shared_ptr<ProtoInfo>>;

    static inline NameDic m_ParseProtoDic;
    static inline CmdDic m_serverProto;
    static inline CmdDic m_clientProto;
    static inline bool editorCheckArray = true;
    static inline int editorCheckArrayLength = 5000;

    // ---- registry (failures raise script errors as std::exception) ----
    // Replaces the whole registry with the schemas of `allProto` (name -> field list).
    static void SetProtoInfos(lua::TableHandle allProto);
    static void AddProtoInfo(const std::string& protoKey, const lua::TableHandle& protoTable);
    static void RemoveProtoInfo(const std::string& protoKey);
    static bool HasProtoInfo(const std::string& protoKey);
    static void RemoveAllProto();

    // The setters of the dictionaries as scripts see them (whole replacement).
    static void ReplaceNameDic(NameDic d);
    static void ReplaceServerDic(CmdDic d);
    static void ReplaceClientDic(CmdDic d);

    // Lookups for the decoders.
    static const ProtoInfo* FindServer(uint32_t cmd);
    // The element schema of a Proto array field (cached on the field until the registry changes).
    static const ProtoInfo* ResolveElement(const ProtoProperty& field);
    // Bumped by every change of the registry.
    static uint64_t generation() { return generation_; }
    // "S"/"C" followed by an unsigned 32-bit decimal (white space and a sign allowed, as the
    // scripts' names have always been parsed).
    static bool ParseCommandName(const std::string& name, char* kind, uint32_t* cmd);

    // ---- binding decoder ----
    // The decoded table (possibly partial), or an empty handle. L null: "Lua State is null!".
    static lua::TableHandle ParserProto(lua_State* L, uint32_t cmd, ByteBuffer* buff);
    // The same, leaving exactly one value on L: the table, or nil.
    static void PushParserProto(lua_State* L, uint32_t cmd, ByteBuffer& buff);
    // Unprotected body for callers already inside a protected call: pushes the table or nil. A Lua
    // memory error propagates to that call.
    static void PushParserProtoUnprotected(lua_State* L, uint32_t cmd, ByteBuffer& buff);

    // Held by a decode so the registry cannot change under it.
    struct DecodeScope {
        DecodeScope() { ++decoding_; }
        ~DecodeScope() { --decoding_; }
        DecodeScope(const DecodeScope&) = delete;
    };

private:
    static void EnsureNotDecoding();
    static void Changed() { ++generation_; }
    static inline uint64_t generation_ = 1;
    static inline int decoding_ = 0;
};

}  // namespace Game::Vek
