#pragma once

// The portable layer of the vector code: GCC/Clang vector extensions, which every compiler of
// the project lowers to the instruction set its file is built for (SSE2, AVX2, AVX-512, NEON,
// or plain scalar code where there is none). Private to the kernel files, through
// lane_search.hpp. The NEON kernels have a layer of their own (lanes_neon.hpp), since GCC
// lowers some of this one poorly there; aarch64 runs this one too, as the baseline.
// Nothing here calls into the standard library: an inline function of a library template
// compiled in one of those files could be picked by the linker for the baseline code. For the
// same reason each of those files gets its own copy of the layer, in an unnamed namespace
// inside the namespace of its instruction set (ZEMPAROLINE_LANE_SET), so that profiles and
// traces tell the copies apart; the test kernel_objects_define_no_weak_symbols keeps it so.

#include <cstdint>

namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET {
namespace {

template <typename Element, int Count>
struct VectorOf {
  typedef Element Type __attribute__((vector_size(sizeof(Element) * Count)));
};

template <typename Element, int Count>
using Vector = typename VectorOf<Element, Count>::Type;

template <typename Int>
struct UnsignedOf;
template <>
struct UnsignedOf<std::int16_t> {
  using Type = std::uint16_t;
};
template <>
struct UnsignedOf<std::int32_t> {
  using Type = std::uint32_t;
};

// Count lanes of a signed integer type. A lane mask is all ones for true, zero for false.
// Sums, products and differences wrap like the engine's two's complement arithmetic: they are
// worked in the unsigned type, where wrapping is defined.
template <typename Int, int Count>
struct Lanes {
  static constexpr int kCount = Count;
  using Values = Vector<Int, Count>;
  using Bits = Vector<typename UnsignedOf<Int>::Type, Count>;
  using Reals = Vector<float, Count>;
  using Words = Vector<std::int32_t, Count>;

  [[nodiscard]] static Values splat(Int value) { return Values{} + value; }

  [[nodiscard]] static Values load(const Int* values) {
    Values lanes;
    __builtin_memcpy(&lanes, values, sizeof lanes);
    return lanes;
  }

  [[nodiscard]] static Values add(Values a, Values b) { return signedOf(bitsOf(a) + bitsOf(b)); }
  [[nodiscard]] static Values subtract(Values a, Values b) {
    return signedOf(bitsOf(a) - bitsOf(b));
  }
  [[nodiscard]] static Values multiply(Values a, Values b) {
    return signedOf(bitsOf(a) * bitsOf(b));
  }

  [[nodiscard]] static Values select(Values mask, Values ifTrue, Values ifFalse) {
    return (mask & ifTrue) | (~mask & ifFalse);
  }
  [[nodiscard]] static Values minimum(Values a, Values b) { return select(a < b, a, b); }
  [[nodiscard]] static Values maximum(Values a, Values b) { return select(a < b, b, a); }

  // The single-precision quotient truncated toward zero, for positive operands below 2^24,
  // which floats hold exactly: when divisor divides dividend, this is the exact quotient.
  [[nodiscard]] static Values quotientEstimate(Values dividend, Values divisor) {
    const Reals quotient =
        __builtin_convertvector(dividend, Reals) / __builtin_convertvector(divisor, Reals);
    return __builtin_convertvector(__builtin_convertvector(quotient, Words), Values);
  }

  // Bit k set when lane k of the mask is true.
  [[nodiscard]] static std::uint64_t bitsOfMask(Values mask) {
    std::uint64_t bits = 0;
    for (int lane = 0; lane < Count; ++lane) {
      bits |= static_cast<std::uint64_t>(mask[lane] != 0) << lane;
    }
    return bits;
  }

 private:
  [[nodiscard]] static Bits bitsOf(Values values) { return __builtin_bit_cast(Bits, values); }
  [[nodiscard]] static Values signedOf(Bits bits) { return __builtin_bit_cast(Values, bits); }
};

}  // namespace
}  // namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET
