// Decimal96: the decimal number that Int64Helper divides 64-bit integers with: a sign, an integer
// coefficient below 2^96 and a power-of-ten scale from 0 to 28 (28 to 29 significant digits).
// A 64-bit integer converts exactly; a double is first rounded to 15 significant digits, and one
// smaller than 1e-28 becomes 0. A quotient is rounded to the nearest representable value (the
// largest scale whose coefficient fits; halves to even); a remainder is exact and takes the sign of
// the dividend. Division by zero and results beyond 2^96 - 1 throw ScriptError with the texts
// kDivideByZero and kOverflow. The conversions back give the nearest double, or truncate toward zero
// into a 64-bit integer (beyond its range: kOverflow).
#pragma once

#include <cstdint>
#include <string>

namespace Game::Vek {

class Decimal96 {
public:
    using Coefficient = unsigned __int128;
    static constexpr const char* kDivideByZero = "Attempted to divide by zero.";
    static constexpr const char* kOverflow = "Value was either too large or too small for a Decimal.";
    static constexpr int kMaxScale = 28;

    constexpr Decimal96() = default;
    static Decimal96 FromInt64(std::int64_t value);
    static Decimal96 FromUInt64(std::uint64_t value);
    static Decimal96 FromDouble(double value);

    // The dividend must be a whole number (scale 0): the helpers only ever divide 64-bit integers.
    static Decimal96 Divide(const Decimal96& dividend, const Decimal96& divisor);
    static Decimal96 Remainder(const Decimal96& dividend, const Decimal96& divisor);

    double ToDouble() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;

    bool negative() const { return negative_; }
    Coefficient coefficient() const { return coefficient_; }
    int scale() const { return scale_; }
    bool IsZero() const { return coefficient_ == 0; }
    // Exact decimal text ("-12.5"), for messages and tests.
    std::string ToString() const;

private:
    constexpr Decimal96(bool negative, Coefficient coefficient, int scale)
        : negative_(negative && coefficient != 0), coefficient_(coefficient), scale_(scale) {}

    bool negative_ = false;
    Coefficient coefficient_ = 0;
    int scale_ = 0;
};

}  // namespace Game::Vek
