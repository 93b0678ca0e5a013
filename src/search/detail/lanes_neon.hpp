#pragma once

// The lane layer of the aarch64 kernels, in NEON's own 128-bit vectors: the same operations as
// the portable layer (lanes.hpp), with the same results, written in the instructions that GCC
// does not find from the portable code there. Above all the quotient: its conversion of
// 16-bit lanes to floats becomes sixteen scalar moves and conversions each way, where NEON
// widens and converts a whole vector in two instructions. Also smin and smax, bsl for a
// select, and one add across the lanes for the mask's bits. Private to lanes_neon.cpp, which
// names it in ZEMPAROLINE_LANE_LAYER for lane_search.hpp; in the namespace of its instruction
// set like the portable layer.
//
// Sums, products and differences are taken by the unsigned intrinsics: arm_neon.h writes the
// signed ones as plain vector arithmetic, which may not wrap.

#if !defined(ZEMPAROLINE_LANE_SET)
#error "the kernel file names its instruction set in ZEMPAROLINE_LANE_SET before this"
#endif

#include <arm_neon.h>

#include <cstdint>

namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET {
namespace {

template <typename Int, int Count>
struct Lanes;

// Eight 16-bit lanes. A lane mask is all ones for true, zero for false.
template <>
struct Lanes<std::int16_t, 8> {
  static constexpr int kCount = 8;
  using Values = int16x8_t;

  [[nodiscard]] static Values splat(std::int16_t value) { return vdupq_n_s16(value); }
  [[nodiscard]] static Values load(const std::int16_t* values) { return vld1q_s16(values); }

  [[nodiscard]] static Values add(Values a, Values b) {
    return vreinterpretq_s16_u16(vaddq_u16(vreinterpretq_u16_s16(a), vreinterpretq_u16_s16(b)));
  }
  [[nodiscard]] static Values subtract(Values a, Values b) {
    return vreinterpretq_s16_u16(vsubq_u16(vreinterpretq_u16_s16(a), vreinterpretq_u16_s16(b)));
  }
  [[nodiscard]] static Values multiply(Values a, Values b) {
    return vreinterpretq_s16_u16(vmulq_u16(vreinterpretq_u16_s16(a), vreinterpretq_u16_s16(b)));
  }

  [[nodiscard]] static Values select(Values mask, Values ifTrue, Values ifFalse) {
    return vbslq_s16(vreinterpretq_u16_s16(mask), ifTrue, ifFalse);
  }
  [[nodiscard]] static Values minimum(Values a, Values b) { return vminq_s16(a, b); }
  [[nodiscard]] static Values maximum(Values a, Values b) { return vmaxq_s16(a, b); }

  // As the portable layer's: for positive operands, which floats hold exactly, the exact
  // quotient whenever divisor divides dividend. Each half of the lanes widened to 32 bits.
  [[nodiscard]] static Values quotientEstimate(Values dividend, Values divisor) {
    const int32x4_t low = vcvtq_s32_f32(vdivq_f32(vcvtq_f32_s32(vmovl_s16(vget_low_s16(dividend))),
                                                  vcvtq_f32_s32(vmovl_s16(vget_low_s16(divisor)))));
    const int32x4_t high = vcvtq_s32_f32(
        vdivq_f32(vcvtq_f32_s32(vmovl_high_s16(dividend)), vcvtq_f32_s32(vmovl_high_s16(divisor))));
    return vmovn_high_s32(vmovn_s32(low), high);
  }

  // Bit k set when lane k of the mask is true.
  [[nodiscard]] static std::uint64_t bitsOfMask(Values mask) {
    static constexpr std::uint16_t kBits[8] = {1, 2, 4, 8, 16, 32, 64, 128};
    return vaddvq_u16(vandq_u16(vreinterpretq_u16_s16(mask), vld1q_u16(kBits)));
  }
};

// Four 32-bit lanes.
template <>
struct Lanes<std::int32_t, 4> {
  static constexpr int kCount = 4;
  using Values = int32x4_t;

  [[nodiscard]] static Values splat(std::int32_t value) { return vdupq_n_s32(value); }
  [[nodiscard]] static Values load(const std::int32_t* values) { return vld1q_s32(values); }

  [[nodiscard]] static Values add(Values a, Values b) {
    return vreinterpretq_s32_u32(vaddq_u32(vreinterpretq_u32_s32(a), vreinterpretq_u32_s32(b)));
  }
  [[nodiscard]] static Values subtract(Values a, Values b) {
    return vreinterpretq_s32_u32(vsubq_u32(vreinterpretq_u32_s32(a), vreinterpretq_u32_s32(b)));
  }
  [[nodiscard]] static Values multiply(Values a, Values b) {
    return vreinterpretq_s32_u32(vmulq_u32(vreinterpretq_u32_s32(a), vreinterpretq_u32_s32(b)));
  }

  [[nodiscard]] static Values select(Values mask, Values ifTrue, Values ifFalse) {
    return vbslq_s32(vreinterpretq_u32_s32(mask), ifTrue, ifFalse);
  }
  [[nodiscard]] static Values minimum(Values a, Values b) { return vminq_s32(a, b); }
  [[nodiscard]] static Values maximum(Values a, Values b) { return vmaxq_s32(a, b); }

  // For positive operands below 2^24.
  [[nodiscard]] static Values quotientEstimate(Values dividend, Values divisor) {
    return vcvtq_s32_f32(vdivq_f32(vcvtq_f32_s32(dividend), vcvtq_f32_s32(divisor)));
  }

  [[nodiscard]] static std::uint64_t bitsOfMask(Values mask) {
    static constexpr std::uint32_t kBits[4] = {1, 2, 4, 8};
    return vaddvq_u32(vandq_u32(vreinterpretq_u32_s32(mask), vld1q_u32(kBits)));
  }
};

}  // namespace
}  // namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET
