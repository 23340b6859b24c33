// The schema-query half of the "pb" module: pb.types, pb.type, pb.fields, pb.field, pb.enum,
// pb.typefmt, pb.defaults, pb.hook and pb.encode_hook. PbModule.cpp adds these to the module table.
#pragma once

#include "lua.hpp"

namespace pb {

// The functions, for luaL_setfuncs.
extern const luaL_Reg kSchemaApi[];

}  // namespace pb
