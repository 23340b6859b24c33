// DefaultValues: the default value of a field and the default table of a message type, as
// pb.defaults, use_default_values and use_default_metatable see them. A singular scalar or enum field
// outside a oneof has a default when it declares one (proto2) or always (proto3, the zero value);
// repeated, map, message and oneof fields never do, since their absence means something.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lua.hpp"
#include "lua/modules/pb/PbContext.h"
#include "lua/modules/pb/Schema.h"

namespace pb {

class FieldNames;

// Which fields of a message the decoder created itself were set, by field index (first 256 only), so
// filling defaults afterwards needs no lookups to find the absent ones.
struct SeenFields {
    static constexpr size_t kMax = 256;
    uint64_t bits[kMax / 64] = {};

    void mark(size_t i) {
        if (i < kMax) bits[i / 64] |= uint64_t{1} << (i % 64);
    }
    // True when field `i` is known to be unset; false when set or not tracked.
    bool knownAbsent(size_t i) const { return i < kMax && !(bits[i / 64] >> (i % 64) & 1); }
};

class DefaultValues {
public:
    static bool hasDefault(const Type& owner, const Field& f) {
        return !f.repeated && f.type != FieldType::Message && f.type != FieldType::Group &&
               f.oneofIndex < 0 && (owner.proto3 || f.hasDefault);
    }
    // Pushes the declared default of `f`, or the zero value of its type when it declares none.
    static void pushDefault(lua_State* L, const Field& f, const Options& o);
    // Pushes the zero value of `f`'s type (0, 0.0, false, "", or an enum's first value).
    static void pushZero(lua_State* L, const Field& f, const Options& o);
    // Pushes the default table of `t`: the one set by pb.defaults(t, table), else a generated one
    // (cached until the schema or the value options change).
    static void pushTable(lua_State* L, const Type& t, const Options& o);
    // Sets the absent defaulted fields of the table at `idx`. `userDefaults` is the absolute index of
    // the table of user-set default tables, or 0 when none are set. `seen`, when given, tells which
    // fields are set (the table held nothing else before).
    static void fill(lua_State* L, int idx, const Type& t, const Options& o, int userDefaults,
                     FieldNames& names, const SeenFields* seen);
};

}  // namespace pb
