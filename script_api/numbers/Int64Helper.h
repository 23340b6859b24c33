// Int64Helper: arithmetic on 64-bit integers for scripts whose numbers are doubles. Add, Minus and
// Multi form the result in double precision ("...2" forms convert it back to the integer kind:
// truncated toward zero and saturated; NaN gives 0; for the unsigned kind a negative result gives the
// bit pattern of its signed truncation, so -1 gives 18446744073709551615). Div and Mod are exact
// decimal arithmetic (Decimal96): the integer converts exactly, a double divisor is rounded to 15
// significant digits, the quotient to 28-29 digits; "...2" forms truncate the decimal result into
// the integer kind. The Div01 forms give a ratio clamped for progress bars (0 for a zero dividend,
// 1 for a zero divisor or a dividend at least the divisor). The "4" forms join two 32-bit words per
// operand (high, low). Division by zero and results out of range throw ScriptError.
#pragma once

#include <cstdint>

namespace Game::Vek {

class Int64Helper {
public:
    using Int64 = std::int64_t;
    using UInt64 = std::uint64_t;
    using UInt32 = std::uint32_t;

    static double ConvertInt64ToDouble(Int64 a) { return static_cast<double>(a); }
    static double ConvertUInt64ToDouble(UInt64 a) { return static_cast<double>(a); }

    static double GetInt64Add(Int64 a, double b) { return static_cast<double>(a) + b; }
    static double GetUInt64Add(UInt64 a, double b) { return static_cast<double>(a) + b; }
    static double GetInt64Minus(Int64 a, double b) { return static_cast<double>(a) - b; }
    static double GetUInt64Minus(UInt64 a, double b) { return static_cast<double>(a) - b; }
    static double GetInt64Multi(Int64 a, double b) { return static_cast<double>(a) * b; }
    static double GetUInt64Multi(UInt64 a, double b) { return static_cast<double>(a) * b; }

    static Int64 GetInt64Add2(Int64 a, double b) { return ToInt64(GetInt64Add(a, b)); }
    static UInt64 GetUInt64Add2(UInt64 a, double b) { return ToUInt64(GetUInt64Add(a, b)); }
    static Int64 GetInt64Minus2(Int64 a, double b) { return ToInt64(GetInt64Minus(a, b)); }
    static UInt64 GetUInt64Minus2(UInt64 a, double b) { return ToUInt64(GetUInt64Minus(a, b)); }
    static Int64 GetInt64Multi2(Int64 a, double b) { return ToInt64(GetInt64Multi(a, b)); }
    static UInt64 GetUInt64Multi2(UInt64 a, double b) { return ToUInt64(GetUInt64Multi(a, b)); }

    static double GetInt64Div(Int64 a, double b);
    static double GetUInt64Div(UInt64 a, double b);
    static Int64 GetInt64Div2(Int64 a, double b);
    static UInt64 GetUInt64Div2(UInt64 a, double b);
    static double GetInt64Mod(Int64 a, double b);
    static double GetUInt64Mod(UInt64 a, double b);
    static Int64 GetInt64Mod2(Int64 a, double b);
    static UInt64 GetUInt64Mod2(UInt64 a, double b);

    static double GetInt64Div01Value(Int64 a, double b);
    static double GetUInt64Div01Value(UInt64 a, double b);
    static double GetInt64Div01Value2(Int64 a, Int64 b);
    static double GetUInt64Div01Value2(UInt64 a, UInt64 b);
    static double GetInt64Div01Value4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl);
    static double GetUInt64Div01Value4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl);

    static double GetInt64DivValue2(Int64 a, Int64 b);
    static double GetUInt64DivValue2(UInt64 a, UInt64 b);
    static double GetInt64DivValue4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl);
    static double GetUInt64DivValue4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl);

    // The conversions back from double described above.
    static Int64 ToInt64(double value);
    static UInt64 ToUInt64(double value);
};

}  // namespace Game::Vek
