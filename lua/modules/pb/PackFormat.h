// PackFormat: the format strings of buffer:pack / slice:unpack (and pb.pack / pb.unpack). One char per
// value: v varint, d fixed32, q fixed64, s length-delimited bytes, c raw bytes (unpack takes a count),
// b bool, f float, F double, i int32, j sint32, u uint32, x fixed32, y sfixed32, I int64, J sint64,
// U uint64, X fixed64, Y sfixed64. Packing also knows "(...)" (the enclosed values become one
// length-delimited value) and '#' (insert a varint length at an offset); unpacking knows '@' (push the
// cursor), '*' (move the cursor to a position) and '+' (move it by an amount). Spaces are ignored.
#pragma once

#include <string_view>

#include "lua.hpp"
#include "lua/modules/pb/SliceObject.h"
#include "lua/modules/pb/WireWriter.h"

namespace pb {

class PackFormat {
public:
    // Appends the values from argument `arg` on to `out`; returns the first unused argument.
    static int pack(lua_State* L, WireWriter& out, std::string_view fmt, int arg);
    // Reads values of `view` (inside `base`), pushing them and advancing the cursor; arguments for
    // 'c', '*' and '+' start at `arg`. A value that cannot be read pushes nil and ends the reading.
    // Returns the count pushed.
    static int unpack(lua_State* L, const char* base, SliceView& view, std::string_view fmt, int arg);
};

}  // namespace pb
