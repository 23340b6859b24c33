// One message schema: its fields in wire order. A schema registered under a command id and under
// its name is one object shared by both dictionaries of the registry.
#pragma once

#include <cstdint>
#include <vector>

#include "net/decoders/ProtoProperty.h"

namespace Game::Vek {

class ProtoInfo {
public:
    std::vector<ProtoProperty> propertys;
    // The key-array build that numbered these fields (ProtoKeyCache).
    mutable uint64_t keyStamp = 0;
};

}  // namespace Game::Vek
