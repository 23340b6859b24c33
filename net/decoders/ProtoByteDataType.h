// The type codes of message schemas: how one value sits on the game wire and what it becomes in the
// decoded script table. A code without "S" is the unsigned form; tDouble (12) and tSDouble (13)
// carry 64-bit integers that become script float numbers. tArray (11) marks an array field, never
// a value. Codes 0, 11 and anything above 16 are unknown as value types.
#pragma once

#include <cstdint>

namespace Game::Vek {

class ProtoByteDataType {
public:
    static constexpr uint8_t tNone = 0;
    static constexpr uint8_t tBool = 1;
    static constexpr uint8_t tInt8 = 2;
    static constexpr uint8_t tSInt8 = 3;
    static constexpr uint8_t tInt16 = 4;
    static constexpr uint8_t tSInt16 = 5;
    static constexpr uint8_t tInt32 = 6;
    static constexpr uint8_t tSInt32 = 7;
    static constexpr uint8_t tInt64 = 8;
    static constexpr uint8_t tSInt64 = 9;
    static constexpr uint8_t tString = 10;
    static constexpr uint8_t tArray = 11;
    static constexpr uint8_t tDouble = 12;
    static constexpr uint8_t tSDouble = 13;
    static constexpr uint8_t tStrInt64 = 14;
    static constexpr uint8_t tStrSInt64 = 15;
    static constexpr uint8_t tBytes = 16;
};

}  // namespace Game::Vek
