#pragma once

#include <cstdint>
#include <string_view>

namespace zemparoline::search {

// The instruction sets the vector kernels are built for: the portable baseline, which every
// processor runs, built from the same portable code for whatever vector unit it has, or none
// (SSE2 on x86); NEON on aarch64; AVX2 on x86, 64-bit and 32-bit; AVX-512 on x86-64. A set
// listed later is preferred where it runs.
enum class InstructionSet : std::uint8_t { Baseline, Neon, Avx2, Avx512 };
inline constexpr InstructionSet kInstructionSets[] = {
    InstructionSet::Baseline, InstructionSet::Neon, InstructionSet::Avx2, InstructionSet::Avx512};

[[nodiscard]] constexpr std::string_view nameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::Baseline:
      return "baseline";
    case InstructionSet::Neon:
      return "neon";
    case InstructionSet::Avx2:
      return "avx2";
    case InstructionSet::Avx512:
      return "avx512";
  }
  return "?";
}

// A batch of level-3 sets (four numbers each) for a kernel, and the band of values that
// would change the search: low to high, both included, around the target. Position k (0 to 3)
// of set i is numbers[k * stride + i]; the rows hold whole vectors beyond count (stride is a
// multiple of every lane count), with any values.
template <typename Value>
struct LaneInput {
  const Value* numbers = nullptr;
  int stride = 0;
  int count = 0;
  Value target = 0;
  Value low = 0;
  Value high = 0;
  // Receives the number of steps each set's search evaluates; null when nothing counts them.
  std::uint16_t* steps = nullptr;
};

// Bit i set when some step of the search of set i, at level 3, 4 or 5, may have a result
// inside the band; only such a set can change the search's outcome. Every set that has one
// is flagged; a flagged set may also have none.
template <typename Value>
using SetFlagger = std::uint64_t (*)(const LaneInput<Value>& input);

// The kernels of one instruction set; kernelsFor tells which.
struct LaneKernels {
  SetFlagger<std::int16_t> narrow = nullptr;
  SetFlagger<std::int32_t> wide = nullptr;

  template <typename Value>
  [[nodiscard]] SetFlagger<Value> flagger() const {
    if constexpr (sizeof(Value) == sizeof(std::int16_t)) {
      return narrow;
    } else {
      return wide;
    }
  }
};

// The kernels of one instruction set; null when they were not built or the processor lacks
// the instructions.
[[nodiscard]] const LaneKernels* kernelsFor(InstructionSet set);

// The kernels of the preferred instruction set that runs here (the widest, and on aarch64 NEON),
// chosen once.
[[nodiscard]] const LaneKernels& chosenKernels();

// What each instruction set's file provides: null where it was built without its flags.
[[nodiscard]] const LaneKernels* baselineKernels();
[[nodiscard]] const LaneKernels* neonKernels();
[[nodiscard]] const LaneKernels* avx2Kernels();
[[nodiscard]] const LaneKernels* avx512Kernels();

}  // namespace zemparoline::search
