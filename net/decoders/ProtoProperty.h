// One field of a message schema: its key in the decoded table, its type code and, for an array
// field, what the elements are. The decoders keep a resolved pointer to a Proto array's element
// schema, valid while the registry's generation is unchanged, so a hot array does not hash the
// element schema's name on every packet, and the key's index in the VM's key array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/decoders/ProtoByteDataType.h"
#include "net/decoders/extArrayEnum.h"

namespace Game::Vek {

class ProtoInfo;

class ProtoProperty {
public:
    // Null (nullopt) when the schema entry's key is not a string: such a value cannot be stored.
    std::optional<std::string> dataKey;
    uint8_t dataType = ProtoByteDataType::tNone;
    uint8_t extArrayType = extArrayEnum::None;
    uint8_t intArrayDataType = ProtoByteDataType::tNone;
    std::optional<std::string> strArrayDataType;

    // ---- decoder cache (not part of the schema) ----
    mutable const ProtoInfo* resolvedElement = nullptr;
    mutable uint64_t resolvedGeneration = 0;
    // Index of dataKey in the VM's key array (ProtoKeyCache).
    mutable long long keyIndex = 0;
    // The run of fixed-width scalar fields with string keys that starts here (this one included):
    // its byte count and field count, 0 when this field is not such a field. The stack decoder reads
    // a run that lies wholly inside the body with one bounds test (set with keyIndex).
    mutable uint32_t runBytes = 0;
    mutable uint32_t runFields = 0;
};

}  // namespace Game::Vek
