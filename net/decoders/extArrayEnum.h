// The array part of a schema field: a single value, an array of values of one type code, or an
// array of records laid out by another schema (looked up by name).
#pragma once

#include <cstdint>

namespace Game::Vek {

class extArrayEnum {
public:
    static constexpr uint8_t None = 0;
    static constexpr uint8_t Value = 1;
    static constexpr uint8_t Proto = 2;
};

}  // namespace Game::Vek
