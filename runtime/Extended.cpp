// The extended format's few operations on integers only, so no step depends on the compiler's
// floating-point types: a decimal reading correctly rounded, a sum with a double, and the store
// into a double.
#include "runtime/Extended.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/Bits.h"
#include "runtime/UInt128.h"

namespace rt {

namespace {

using U128 = UInt128;

constexpr U128 kOne = 1;

// The top `keep` bits (0 … 64) of v, whose bit 127 is set, rounded to nearest with ties to
// even; the bits below them and `sticky` (something non-zero lies below v) decide. The result
// is 2^keep when the rounding carries out.
U128 RoundTop(U128 v, int keep, bool sticky)
{
    const int drop = 128 - keep;  // 64 … 128
    const U128 kept = v >> drop;  // zero when nothing is kept
    const bool half = ((v >> (drop - 1)) & 1) != 0;
    const bool below = (v & ((kOne << (drop - 1)) - 1)) != 0 || sticky;
    if (half && (below || (kept & 1) != 0))
        return kept + 1;
    return kept;
}

// 5^k for k = 0 … 27: the powers that fit in 64 bits.
constexpr int kMaxSmallPower = 27;
constexpr std::array<std::uint64_t, kMaxSmallPower + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kMaxSmallPower + 1> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k)
        p[k] = p[k - 1] * 5;
    return p;
}();

// A non-negative integer of any size, 32-bit limbs, least significant first, no leading zero
// limb. Only what the exact reading needs.
class BigInt {
public:
    explicit BigInt(std::string_view digits)
    {
        constexpr std::size_t kChunk = 9;  // 10^9 fits a limb
        std::size_t i = 0;
        std::size_t first = digits.size() % kChunk == 0 ? kChunk : digits.size() % kChunk;
        while (i < digits.size()) {
            std::uint32_t chunk = 0;
            std::uint32_t scale = 1;
            for (std::size_t k = 0; k < first; ++k, ++i) {
                chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
                scale *= 10;
            }
            MultiplyAdd(scale, chunk);
            first = kChunk;
        }
    }

    void MultiplyByPowerOfFive(long long k)
    {
        constexpr int kStep = 13;  // 5^13 fits a limb
        for (; k >= kStep; k -= kStep)
            MultiplyAdd(static_cast<std::uint32_t>(kPowersOfFive[kStep]), 0);
        if (k > 0)
            MultiplyAdd(static_cast<std::uint32_t>(kPowersOfFive[static_cast<std::size_t>(k)]), 0);
    }

    int BitLength() const
    {
        if (limbs_.empty())
            return 0;
        return static_cast<int>(32 * limbs_.size()) - std::countl_zero(limbs_.back());
    }

    void ShiftLeft(int bits)
    {
        if (limbs_.empty() || bits == 0)
            return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        limbs_.insert(limbs_.begin(), whole, 0u);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = whole; i < limbs_.size(); ++i) {
                const std::uint32_t next = limbs_[i] >> (32 - part);
                limbs_[i] = (limbs_[i] << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
    }

    void ShiftRightByOne()
    {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        Trim();
    }

    bool IsZero() const { return limbs_.empty(); }

    // The bits from `from` upwards (at most 128 of them) and whether any bit below is set.
    U128 BitsFrom(int from, bool& below) const
    {
        U128 v = 0;
        for (int bit = BitLength() - 1; bit >= from; --bit)
            v = (v << 1) | Bit(bit);
        below = false;
        const auto fullLimbs = static_cast<std::size_t>(from / 32);
        for (std::size_t i = 0; i < fullLimbs && !below; ++i)
            below = limbs_[i] != 0;
        for (int bit = from / 32 * 32; bit < from && !below; ++bit)
            below = Bit(bit) != 0;
        return v;
    }

    // *this -= d when d <= *this; says whether it did.
    bool SubtractIfNotLess(const BigInt& d)
    {
        if (Compare(d) < 0)
            return false;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t x = static_cast<std::int64_t>(limbs_[i]) - borrow
                - (i < d.limbs_.size() ? static_cast<std::int64_t>(d.limbs_[i]) : 0);
            borrow = x < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(x + (borrow << 32));
        }
        Trim();
        return true;
    }

private:
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t x = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(x);
            carry = x >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    unsigned Bit(int bit) const { return (limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1u; }

    int Compare(const BigInt& other) const
    {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        return 0;
    }

    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

}  // namespace

// Rounding an exact binary value into the format.
struct ExtendedRounding {
    // (v + f) × 2^e, v > 0, 0 <= f < 1 with f > 0 exactly when `sticky`.
    static std::optional<Extended> Round(U128 v, long long e, bool sticky, bool negative)
    {
        const int length = v.BitLength();
        const long long leading = e + length - 1;
        if (leading > Extended::kMaxExponent)
            return std::nullopt;
        // Below the normal range only a carry up to the smallest normal value survives.
        if (leading < Extended::kMinExponent - 1)
            return Extended::Zero(negative);
        v <<= 128 - length;
        const bool denormal = leading < Extended::kMinExponent;
        const int keep = denormal ? 63 : 64;
        const U128 r = RoundTop(v, keep, sticky);
        if (r == kOne << keep) {  // carried out: the next power of two
            if (leading + 1 > Extended::kMaxExponent)
                return std::nullopt;
            return Extended(negative, static_cast<int>(leading + 1), std::uint64_t{1} << 63);
        }
        if (denormal)
            return Extended::Zero(negative);
        return Extended(negative, static_cast<int>(leading), r.low());
    }
};

Extended::Extended(double d)
{
    if (!std::isfinite(d))
        throw std::invalid_argument("no extended value for a double that is not finite");
    const auto bits = rt::BitsOf(d);
    negative_ = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int leading = field - 1023;
    if (field == 0) {
        if (m == 0)
            return;
        leading = -1022;  // denormal: normalise below
    } else {
        m |= std::uint64_t{1} << 52;
    }
    const int shift = std::countl_zero(m);
    significand_ = m << shift;
    exponent_ = leading - (shift - 11);
}

std::optional<Extended> Extended::FromDecimal(std::string_view digits, long long scale, bool negative)
{
    // Up to 19 digits and a small scale: one 128-bit product or quotient is exact enough.
    constexpr std::size_t kSmallDigits = 19;
    if (digits.size() <= kSmallDigits && scale >= -kMaxSmallPower && scale <= kMaxSmallPower) {
        std::uint64_t n = 0;
        for (char c : digits)
            n = n * 10 + static_cast<std::uint64_t>(c - '0');
        if (scale >= 0)  // n × 5^scale × 2^scale
            return ExtendedRounding::Round(U128::Product(n, kPowersOfFive[static_cast<std::size_t>(scale)]),
                                           scale, false, negative);
        // n / 5^d × 2^-d, with n moved to the top of 128 bits: a quotient of 65 bits or more.
        const auto d = static_cast<std::size_t>(-scale);
        const int shift = std::countl_zero(n) + 64;
        const U128 top = U128{n} << shift;
        std::uint64_t remainder = 0;
        const U128 quotient = top.DivideBy(kPowersOfFive[d], remainder);
        return ExtendedRounding::Round(quotient, -shift + scale, remainder != 0, negative);
    }

    BigInt n(digits);
    if (scale >= 0) {
        n.MultiplyByPowerOfFive(scale);
        const int from = std::max(0, n.BitLength() - 128);
        bool below = false;
        const U128 top = n.BitsFrom(from, below);
        return ExtendedRounding::Round(top, from + scale, below, negative);
    }
    // n × 2^k / 5^d, k chosen so that the quotient has 66 or 67 bits (a negative k shifts the
    // divisor instead); the remainder is sticky.
    BigInt divisor("1");
    divisor.MultiplyByPowerOfFive(-scale);
    const int k = divisor.BitLength() - n.BitLength() + 66;
    if (k >= 0)
        n.ShiftLeft(k);
    else
        divisor.ShiftLeft(-k);
    constexpr int kQuotientBits = 68;
    divisor.ShiftLeft(kQuotientBits - 1);
    U128 quotient = 0;
    for (int bit = kQuotientBits - 1; bit >= 0; --bit) {
        quotient = (quotient << 1) | (n.SubtractIfNotLess(divisor) ? 1u : 0u);
        divisor.ShiftRightByOne();
    }
    return ExtendedRounding::Round(quotient, -k + scale, !n.IsZero(), negative);
}

Extended operator+(Extended a, double b)
{
    const Extended c(b);
    if (c.isZero())
        return a.isZero() ? Extended::Zero(a.negative_ && c.negative_) : a;
    if (a.isZero())
        return c;
    Extended big = a;
    Extended small = c;
    if (a.exponent_ < c.exponent_ || (a.exponent_ == c.exponent_ && a.significand_ < c.significand_))
        std::swap(big, small);
    // Leading bit at 126: one bit of room for a carry, 63 guard bits below the significand.
    const U128 x = U128{big.significand_} << 63;
    const long long gap = static_cast<long long>(big.exponent_) - small.exponent_;
    U128 y = 0;
    bool sticky = false;
    if (gap < 127) {
        const U128 full = U128{small.significand_} << 63;
        y = full >> gap;
        sticky = (y << gap) != full;
    } else {
        sticky = true;
    }
    U128 sum = 0;
    if (big.negative_ == small.negative_) {
        sum = x + y;
    } else {
        // x − (y + a fraction below bit 0): one less, the fraction sticky.
        sum = x - y - (sticky ? 1 : 0);
        if (sum == 0 && !sticky)
            return Extended::Zero(false);  // x − x is +0 when rounding to nearest
    }
    const long long e = static_cast<long long>(big.exponent_) - 126;
    return *ExtendedRounding::Round(sum, e, sticky, big.negative_);
}

double Extended::ToNearestDouble() const
{
    const std::uint64_t sign = negative_ ? std::uint64_t{1} << 63 : 0;
    if (isZero())
        return rt::DoubleOfBits(sign);
    constexpr int kDoubleMaxExponent = 1023;
    constexpr int kDoubleMinExponent = -1022;
    constexpr int kDoubleBits = 53;
    if (exponent_ > kDoubleMaxExponent)
        return negative_ ? -HUGE_VAL : HUGE_VAL;
    // Bits kept: 53, fewer on the denormal grid, none at all far below it.
    const int keep = exponent_ >= kDoubleMinExponent
        ? kDoubleBits
        : std::max(0, kDoubleBits - (kDoubleMinExponent - exponent_));
    if (exponent_ < kDoubleMinExponent - kDoubleBits)
        return rt::DoubleOfBits(sign);
    const std::uint64_t r = RoundTop(U128{significand_, 0}, keep, false).low();
    // A denormal's field is its bits as they are; a carry into 2^52 gives the smallest normal.
    // A normal's hidden bit lands in the exponent field; a carry into 2^53 steps it once more,
    // up to the infinity's field at the top.
    if (keep < kDoubleBits)
        return rt::DoubleOfBits(sign | r);
    const auto field = static_cast<std::uint64_t>(exponent_ + 1022) << 52;
    return rt::DoubleOfBits(sign | (field + r));
}

}  // namespace rt
