#pragma once

#include <cstdint>
#include <string_view>

namespace zemparoline::search {

// The instruction sets the vector kernels are built for, from the x86-64 baseline up. Other
// processors run the baseline kernels, built from the same portable code for whatever vector
// unit they have, or none.
enum class InstructionSet : std::uint8_t { Baseline, Avx2, Avx512 };
inline constexpr InstructionSet kInstructionSets[] = {InstructionSet::Baseline,
                                                      InstructionSet::Avx2, InstructionSet::Avx512};

[[nodiscard]] constexpr std::string_view nameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::Baseline:
      return "baseline";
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

// The kernels of the widest instruction set that runs here, chosen once.
[[nodiscard]] const LaneKernels& chosenKernels();

// What each instruction set's file provides: null where it was built without its flags.
[[nodiscard]] const LaneKernels* baselineKernels();
[[nodiscard]] const LaneKernels* avx2Kernels();
[[nodiscard]] const LaneKernels* avx512Kernels();

}  // namespace zemparoline::search
