// MessageDecoder: turns wire data into Lua tables for pb.decode. It walks the data once, looking each
// field up by number: unknown fields and groups are skipped, repeated scalars are accepted packed or
// not, a repeated singular message merges into the table already there, setting one oneof member
// clears the others. Defaults, default metatables, empty arrays and messages and decode hooks follow
// the options. Nesting is bounded, and every malformed byte becomes a script error with its offset.
#pragma once

#include <vector>

#include "lua.hpp"
#include "lua/modules/pb/DefaultValues.h"
#include "lua/modules/pb/FieldNames.h"
#include "lua/modules/pb/PbContext.h"
#include "lua/modules/pb/Schema.h"
#include "lua/modules/pb/WireReader.h"

namespace pb {

class MessageDecoder {
public:
    // Takes a copy of the options and pushes the registry tables it needs (the caller's stack grows).
    MessageDecoder(lua_State* L, const Options& options, FieldNames& names);

    // Decodes `type` from `data` into the table at absolute index `table` (`fresh` when it is a new,
    // empty table), then pushes the result: that table, or what its decode hook returned.
    void decode(const Type& type, std::string_view data, int table, bool fresh);

private:
    void message(const Type& t, WireReader& r, int table, int depth, bool fresh);
    void field(const Type& owner, const Field& f, uint32_t wireType, WireReader& r, int table, int depth,
               SeenFields* seen);
    // Clears the other members of `f`'s oneof and sets the oneof's key to `f`'s name.
    void oneofMember(const Type& owner, const Field& f, int table);
    void mapEntry(const Field& f, WireReader& r, int map, int depth);
    void scalar(const Field& f, FieldType type, WireReader& r);
    void subMessage(const Type& t, WireReader& r, int depth);
    void finishMessage(const Type& t, int table, int depth, const SeenFields* seen);
    void newTable(const Type& t);
    void defaultMessage(const Type& t, int depth);
    void applyHook(const Type& t);
    void pushContainer(const Field& f, int table, int meta);
    // Both raise a script error.
    void mismatch(const Field& f, uint32_t wireType, WireReader& r);
    void fault(WireReader& r);

    lua_State* L_;
    Options o_;
    FieldNames& names_;
    int hooks_ = 0;                          // decode hooks table, 0 when hooks are off or none are set
    int userDefaults_ = 0;                   // pb.defaults tables, 0 when none are set
    int arrayMeta_ = 0;                      // pb.defaults("*array") metatable, 0 when unset
    int mapMeta_ = 0;                        // pb.defaults("*map") metatable, 0 when unset
    std::vector<const Type*> defaultChain_;  // types of default messages being built, to stop recursion
};

}  // namespace pb
