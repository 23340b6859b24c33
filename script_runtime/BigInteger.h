// System.Numerics.BigInteger for scripts: a signed integer of any size, a value (copies are
// independent). Made from a script number (floats are truncated toward zero), a 64-bit box or a
// decimal text ("-123", leading "+" and surrounding spaces allowed); arithmetic as the numeric type
// defines it: division truncates toward zero and the remainder takes the dividend's sign; dividing
// by zero, a non-finite number and a text that is not an integer throw. Held in an OpenSSL BIGNUM.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct bignum_st;

namespace System::Numerics {

class BigInteger {
public:
    BigInteger();  // zero
    explicit BigInteger(int64_t v);
    explicit BigInteger(uint64_t v);
    // Throws std::invalid_argument for NaN and infinities.
    static BigInteger FromDouble(double v);
    // Throws std::invalid_argument for text that is not a decimal integer.
    static BigInteger Parse(std::string_view text);
    // False (out untouched) where Parse would throw.
    static bool TryParse(std::string_view text, BigInteger& out);

    BigInteger(const BigInteger& o);
    BigInteger& operator=(const BigInteger& o);
    BigInteger(BigInteger&&) noexcept = default;
    BigInteger& operator=(BigInteger&&) noexcept = default;
    ~BigInteger();

    std::string ToString() const;
    // -1, 0 or 1.
    int Sign() const;
    bool IsZero() const { return Sign() == 0; }
    bool IsOne() const;
    bool IsEven() const;
    // The value as a double (nearest; beyond range: infinity).
    double ToDouble() const;

    static BigInteger Add(const BigInteger& a, const BigInteger& b);
    static BigInteger Subtract(const BigInteger& a, const BigInteger& b);
    static BigInteger Multiply(const BigInteger& a, const BigInteger& b);
    // b zero throws std::domain_error.
    static BigInteger Divide(const BigInteger& a, const BigInteger& b);
    static BigInteger Remainder(const BigInteger& a, const BigInteger& b);
    static BigInteger Negate(const BigInteger& a);
    static BigInteger Abs(const BigInteger& a);
    // A negative exponent throws std::out_of_range.
    static BigInteger Pow(const BigInteger& a, int exponent);
    static BigInteger Max(const BigInteger& a, const BigInteger& b);
    static BigInteger Min(const BigInteger& a, const BigInteger& b);
    static int Compare(const BigInteger& a, const BigInteger& b);
    static bool Equals(const BigInteger& a, const BigInteger& b) { return Compare(a, b) == 0; }

private:
    struct Free {
        void operator()(bignum_st* bn) const;
    };
    explicit BigInteger(bignum_st* bn) : bn_(bn) {}
    std::unique_ptr<bignum_st, Free> bn_;
};

}  // namespace System::Numerics
