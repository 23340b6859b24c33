// MessageEncoder: turns a Lua table into wire data for pb.encode. Fields are written in field-number
// order, so the output is canonical (and matches protoc for the same message); map entries are in
// table order, or sorted by key under "encode_order". Keys that are not fields are ignored. A proto3
// field without presence is left out when it holds its zero value unless "encode_default_values" is
// set; proto2 and oneof fields are written whenever present. Values that do not fit their field raise
// a script error naming the field; nesting is bounded so a table that contains itself cannot recurse
// without end.
#pragma once

#include "lua.hpp"
#include "lua/modules/pb/FieldNames.h"
#include "lua/modules/pb/PbContext.h"
#include "lua/modules/pb/Schema.h"
#include "lua/modules/pb/WireWriter.h"

namespace pb {

class MessageEncoder {
public:
    // Takes a copy of the options and pushes the registry tables it needs.
    MessageEncoder(lua_State* L, const Options& options, FieldNames& names, WireWriter& out);

    // Encodes the table at absolute index `table` as a `type` message.
    void encode(const Type& type, int table);

private:
    void message(const Type& t, int table, int depth);
    void field(const Type& owner, const Field& f, int value, int depth);
    void map(const Field& f, int value, int depth);
    void mapEntry(const Field& f, const Field& kf, const Field& vf, int key, int value, int depth);
    // Writes one value with its tag; `skipDefault` leaves out zero values.
    void single(const Field& f, int value, int depth, bool skipDefault);
    // Writes a scalar without tag; returns false when it is the zero value and `skipDefault` holds, in
    // which case nothing was written.
    bool scalar(const Field& f, int value, bool skipDefault);
    void applyHook(const Type* t, int value);
    uint64_t integer(const Field& f, int value);

    lua_State* L_;
    Options o_;
    FieldNames& names_;
    WireWriter& out_;
    int hooks_ = 0;  // encode hooks table, 0 when hooks are off or none are set
};

}  // namespace pb
