#include "script_api/numbers/Decimal96.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace {

using Coefficient = Decimal96::Coefficient;

constexpr Coefficient kLimit = Coefficient{1} << 96;  // coefficients stay below this

Coefficient Pow10(int n) {
    Coefficient p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::string Digits(Coefficient value) {
    if (value == 0) return "0";
    std::string text;
    while (value != 0) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return text;
}

// Drops `digits` decimal digits of c, rounding halves to even.
Coefficient RoundOff(Coefficient c, int digits) {
    if (digits <= 0) return c;
    const Coefficient p = Pow10(digits);
    Coefficient q = c / p;
    const Coefficient r = c % p;
    if (r * 2 > p || (r * 2 == p && (q & 1) != 0)) ++q;
    return q;
}

}  // namespace

Decimal96 Decimal96::FromInt64(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return Decimal96(negative, magnitude, 0);
}

Decimal96 Decimal96::FromUInt64(std::uint64_t value) {
    return Decimal96(false, value, 0);
}

Decimal96 Decimal96::FromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950335.0)
        throw ScriptError(kOverflow);
    if (std::fabs(value) < 1e-28) return Decimal96();
    // "d.dddddddddddddde+XX": the value rounded to 15 significant digits.
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    Coefficient digits = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + static_cast<unsigned>(*p - '0');
    const int exponent = std::atoi(p + 1);
    int scale = 14 - exponent;
    if (scale < 0) {
        digits *= Pow10(-scale);
        scale = 0;
    } else if (scale > kMaxScale) {
        digits = RoundOff(digits, scale - kMaxScale);
        scale = kMaxScale;
    }
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    if (digits >= kLimit) throw ScriptError(kOverflow);
    return Decimal96(value < 0, digits, scale);
}

Decimal96 Decimal96::Divide(const Decimal96& dividend, const Decimal96& divisor) {
    if (divisor.IsZero()) throw ScriptError(kDivideByZero);
    const bool negative = dividend.negative_ != divisor.negative_;
    if (dividend.IsZero()) return Decimal96();
    // value = (n / d) * 10^s. With c_k = floor(n * 10^k / d), the coefficient at scale t is c_(s+t)
    // (rounded by the remainder), so digits are produced one at a time by long division.
    const Coefficient n = dividend.coefficient_;
    const Coefficient d = divisor.coefficient_;
    const int s = divisor.scale_;
    Coefficient c = n / d, r = n % d;
    Coefficient prevC = 0, prevR = 0;
    int k = 0;
    for (;;) {
        if (c >= kLimit) throw ScriptError(kOverflow);  // only reachable while k <= s
        const int t = k - s;
        if (t >= 0 && (r == 0 || t == kMaxScale)) break;
        const Coefficient nextC = c * 10 + (r * 10) / d;
        if (t >= 0 && nextC >= kLimit) break;
        prevC = c;
        prevR = r;
        c = nextC;
        r = (r * 10) % d;
        ++k;
    }
    auto roundUp = [d](Coefficient q, Coefficient rem) {
        return rem * 2 > d || (rem * 2 == d && (q & 1) != 0);
    };
    int scale = k - s;
    if (roundUp(c, r)) {
        ++c;
        if (c >= kLimit) {
            // Rounding carried past 96 bits: one digit fewer.
            if (scale == 0) throw ScriptError(kOverflow);
            c = prevC + (roundUp(prevC, prevR) ? 1 : 0);
            --scale;
        }
    }
    return Decimal96(negative, c, scale);
}

Decimal96 Decimal96::Remainder(const Decimal96& dividend, const Decimal96& divisor) {
    if (divisor.IsZero()) throw ScriptError(kDivideByZero);
    // a mod (d / 10^s) = ((n * 10^s) mod d) / 10^s; the product is reduced one factor of ten at a time
    // so that it never leaves 128 bits.
    const Coefficient d = divisor.coefficient_;
    Coefficient r = dividend.coefficient_ % d;
    for (int i = 0; i < divisor.scale_; ++i) r = (r * 10) % d;
    return Decimal96(dividend.negative_, r, divisor.scale_);
}

double Decimal96::ToDouble() const {
    // Both operands exact in a double: one correctly rounded division gives the nearest double.
    constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (coefficient_ <= (Coefficient{1} << 53) && scale_ <= 22) {
        const double magnitude =
            static_cast<double>(static_cast<std::uint64_t>(coefficient_)) / kPow10[scale_];
        return negative_ ? -magnitude : magnitude;
    }
    // Otherwise strtod, which rounds correctly too.
    const std::string text = (negative_ ? "-" : "") + Digits(coefficient_) + "e-" + std::to_string(scale_);
    return std::strtod(text.c_str(), nullptr);
}

std::int64_t Decimal96::ToInt64() const {
    const Coefficient whole = coefficient_ / Pow10(scale_);
    if (negative_) {
        if (whole > Coefficient{1} << 63) throw ScriptError(kOverflow);
        return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(whole));
    }
    if (whole > static_cast<Coefficient>(INT64_MAX)) throw ScriptError(kOverflow);
    return static_cast<std::int64_t>(whole);
}

std::uint64_t Decimal96::ToUInt64() const {
    const Coefficient whole = coefficient_ / Pow10(scale_);
    if ((negative_ && whole != 0) || whole > static_cast<Coefficient>(UINT64_MAX))
        throw ScriptError(kOverflow);
    return static_cast<std::uint64_t>(whole);
}

std::string Decimal96::ToString() const {
    std::string digits = Digits(coefficient_);
    if (scale_ > 0) {
        if (static_cast<int>(digits.size()) <= scale_)
            digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale_), ".");
    }
    return (negative_ ? "-" : "") + digits;
}

}  // namespace Game::Vek
