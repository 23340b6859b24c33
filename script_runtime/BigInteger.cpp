#include "script_runtime/BigInteger.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

#include <openssl/bn.h>
#include <openssl/crypto.h>

namespace System::Numerics {

namespace {

BIGNUM* NewBn() {
    BIGNUM* bn = BN_new();
    if (!bn) throw std::bad_alloc();
    return bn;
}

// Per-thread scratch for division and powers.
BN_CTX* Ctx() {
    struct Holder {
        BN_CTX* ctx = BN_CTX_new();
        ~Holder() { BN_CTX_free(ctx); }
    };
    thread_local Holder h;
    if (!h.ctx) throw std::bad_alloc();
    return h.ctx;
}

void Check(int ok) {
    if (!ok) throw std::bad_alloc();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void BigInteger::Free::operator()(bignum_st* bn) const {
    BN_free(bn);
}

BigInteger::BigInteger() : bn_(NewBn()) {}

BigInteger::BigInteger(uint64_t v) : bn_(NewBn()) {
    // BN_set_word takes an unsigned long, which is 64 bits on the platforms we build for.
    static_assert(sizeof(BN_ULONG) >= sizeof(uint64_t));
    Check(BN_set_word(bn_.get(), static_cast<BN_ULONG>(v)));
}

BigInteger::BigInteger(int64_t v)
    : BigInteger(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)) {
    if (v < 0) BN_set_negative(bn_.get(), 1);
}

BigInteger BigInteger::FromDouble(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("BigInteger: the number is not finite");
    char digits[400];  // the largest double has 309 digits
    std::snprintf(digits, sizeof(digits), "%.0f", std::trunc(v));
    return Parse(digits);
}

bool BigInteger::TryParse(std::string_view text, BigInteger& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    std::string digits(text.substr(b, e - b));
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    size_t first = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if (digits.size() == first) return false;
    for (size_t i = first; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return false;
    BIGNUM* bn = nullptr;
    if (!BN_dec2bn(&bn, digits.c_str())) throw std::bad_alloc();
    out = BigInteger(bn);
    return true;
}

BigInteger BigInteger::Parse(std::string_view text) {
    BigInteger out;
    if (!TryParse(text, out))
        throw std::invalid_argument("BigInteger.Parse: '" + std::string(text) + "' is not an integer");
    return out;
}

BigInteger::BigInteger(const BigInteger& o) : bn_(BN_dup(o.bn_.get())) {
    if (!bn_) throw std::bad_alloc();
}

BigInteger& BigInteger::operator=(const BigInteger& o) {
    if (this != &o) *this = BigInteger(o);
    return *this;
}

BigInteger::~BigInteger() = default;

std::string BigInteger::ToString() const {
    char* text = BN_bn2dec(bn_.get());
    if (!text) throw std::bad_alloc();
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

int BigInteger::Sign() const {
    if (BN_is_zero(bn_.get())) return 0;
    return BN_is_negative(bn_.get()) ? -1 : 1;
}

bool BigInteger::IsOne() const {
    return BN_is_one(bn_.get());
}

bool BigInteger::IsEven() const {
    return !BN_is_odd(bn_.get());
}

double BigInteger::ToDouble() const {
    return std::strtod(ToString().c_str(), nullptr);
}

BigInteger BigInteger::Add(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    Check(BN_add(r.bn_.get(), a.bn_.get(), b.bn_.get()));
    return r;
}

BigInteger BigInteger::Subtract(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    Check(BN_sub(r.bn_.get(), a.bn_.get(), b.bn_.get()));
    return r;
}

BigInteger BigInteger::Multiply(const BigInteger& a, const BigInteger& b) {
    BigInteger r;
    Check(BN_mul(r.bn_.get(), a.bn_.get(), b.bn_.get(), Ctx()));
    return r;
}

BigInteger BigInteger::Divide(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) throw std::domain_error("BigInteger: division by zero");
    BigInteger q, rem;
    // BN_div truncates toward zero and gives the remainder the dividend's sign.
    Check(BN_div(q.bn_.get(), rem.bn_.get(), a.bn_.get(), b.bn_.get(), Ctx()));
    return q;
}

BigInteger BigInteger::Remainder(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) throw std::domain_error("BigInteger: division by zero");
    BigInteger q, rem;
    Check(BN_div(q.bn_.get(), rem.bn_.get(), a.bn_.get(), b.bn_.get(), Ctx()));
    return rem;
}

BigInteger BigInteger::Negate(const BigInteger& a) {
    BigInteger r(a);
    if (!r.IsZero()) BN_set_negative(r.bn_.get(), !BN_is_negative(a.bn_.get()));
    return r;
}

BigInteger BigInteger::Abs(const BigInteger& a) {
    BigInteger r(a);
    BN_set_negative(r.bn_.get(), 0);
    return r;
}

BigInteger BigInteger::Pow(const BigInteger& a, int exponent) {
    if (exponent < 0) throw std::out_of_range("BigInteger.Pow: the exponent must not be negative");
    BigInteger r, e(static_cast<int64_t>(exponent));
    Check(BN_exp(r.bn_.get(), a.bn_.get(), e.bn_.get(), Ctx()));
    return r;
}

BigInteger BigInteger::Max(const BigInteger& a, const BigInteger& b) {
    return Compare(a, b) >= 0 ? a : b;
}

BigInteger BigInteger::Min(const BigInteger& a, const BigInteger& b) {
    return Compare(a, b) <= 0 ? a : b;
}

int BigInteger::Compare(const BigInteger& a, const BigInteger& b) {
    int c = BN_cmp(a.bn_.get(), b.bn_.get());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace System::Numerics
