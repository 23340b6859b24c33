#include "script_api/numbers/Int64Helper.h"

#include <cmath>
#include <type_traits>

#include "script_api/numbers/Decimal96.h"

namespace Game::Vek {

namespace {

using Int64 = Int64Helper::Int64;
using UInt64 = Int64Helper::UInt64;
using UInt32 = Int64Helper::UInt32;

constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

UInt64 Join(UInt32 high, UInt32 low) {
    return (UInt64{high} << 32) | low;
}

template <class A>
Decimal96 Exact(A a) {
    if constexpr (std::is_signed_v<A>) {
        return Decimal96::FromInt64(a);
    } else {
        return Decimal96::FromUInt64(a);
    }
}

template <class A, class B>
Decimal96 Quotient(A a, B b) {
    if constexpr (std::is_floating_point_v<B>) {
        return Decimal96::Divide(Exact(a), Decimal96::FromDouble(b));
    } else {
        return Decimal96::Divide(Exact(a), Exact(b));
    }
}

// The clamped ratio: its tests come before any division, so it never divides by zero.
template <class A, class B>
double Ratio(A a, B b) {
    if (a == 0) return 0.0;
    if constexpr (std::is_floating_point_v<B>) {
        if (b == 0 || static_cast<double>(a) >= b) return 1.0;
    } else {
        if (b == 0 || a >= b) return 1.0;
    }
    return Quotient(a, b).ToDouble();
}

}  // namespace

Int64 Int64Helper::ToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= kTwo63) return INT64_MAX;
    if (t < -kTwo63) return INT64_MIN;
    return static_cast<Int64>(t);
}

UInt64 Int64Helper::ToUInt64(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t < 0) return static_cast<UInt64>(ToInt64(t));
    if (t >= kTwo64) return UINT64_MAX;
    return static_cast<UInt64>(t);
}

double Int64Helper::GetInt64Div(Int64 a, double b) {
    return Quotient(a, b).ToDouble();
}
double Int64Helper::GetUInt64Div(UInt64 a, double b) {
    return Quotient(a, b).ToDouble();
}
Int64 Int64Helper::GetInt64Div2(Int64 a, double b) {
    return Quotient(a, b).ToInt64();
}
UInt64 Int64Helper::GetUInt64Div2(UInt64 a, double b) {
    return Quotient(a, b).ToUInt64();
}

double Int64Helper::GetInt64Mod(Int64 a, double b) {
    return Decimal96::Remainder(Exact(a), Decimal96::FromDouble(b)).ToDouble();
}
double Int64Helper::GetUInt64Mod(UInt64 a, double b) {
    return Decimal96::Remainder(Exact(a), Decimal96::FromDouble(b)).ToDouble();
}
Int64 Int64Helper::GetInt64Mod2(Int64 a, double b) {
    return Decimal96::Remainder(Exact(a), Decimal96::FromDouble(b)).ToInt64();
}
UInt64 Int64Helper::GetUInt64Mod2(UInt64 a, double b) {
    return Decimal96::Remainder(Exact(a), Decimal96::FromDouble(b)).ToUInt64();
}

double Int64Helper::GetInt64Div01Value(Int64 a, double b) {
    return Ratio(a, b);
}
double Int64Helper::GetUInt64Div01Value(UInt64 a, double b) {
    return Ratio(a, b);
}
double Int64Helper::GetInt64Div01Value2(Int64 a, Int64 b) {
    return Ratio(a, b);
}
double Int64Helper::GetUInt64Div01Value2(UInt64 a, UInt64 b) {
    return Ratio(a, b);
}

double Int64Helper::GetInt64Div01Value4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl) {
    return Ratio(static_cast<Int64>(Join(ah, al)), static_cast<Int64>(Join(bh, bl)));
}
double Int64Helper::GetUInt64Div01Value4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl) {
    return Ratio(Join(ah, al), Join(bh, bl));
}

double Int64Helper::GetInt64DivValue2(Int64 a, Int64 b) {
    return Quotient(a, b).ToDouble();
}
double Int64Helper::GetUInt64DivValue2(UInt64 a, UInt64 b) {
    return Quotient(a, b).ToDouble();
}
double Int64Helper::GetInt64DivValue4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl) {
    return Quotient(static_cast<Int64>(Join(ah, al)), static_cast<Int64>(Join(bh, bl))).ToDouble();
}
double Int64Helper::GetUInt64DivValue4(UInt32 ah, UInt32 al, UInt32 bh, UInt32 bl) {
    return Quotient(Join(ah, al), Join(bh, bl)).ToDouble();
}

}  // namespace Game::Vek
