// DescriptorLoader: reads a serialized google.protobuf.FileDescriptorSet (what `protoc
// --descriptor_set_out` writes) straight from the wire format and defines its messages, enums, maps,
// oneofs and extensions in a Schema. The whole set is parsed before anything is applied, so malformed
// input leaves the schema as it was; the result carries the offset reached, for pb.load's second value.
#pragma once

#include <cstddef>
#include <string_view>

#include "lua/modules/pb/Schema.h"

namespace pb {

class DescriptorLoader {
public:
    struct Result {
        bool ok = false;
        size_t offset = 0;  // bytes read so far; the whole input on success
    };

    static Result load(Schema& schema, std::string_view data);
};

}  // namespace pb
