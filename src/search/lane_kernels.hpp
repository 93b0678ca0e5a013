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

// A batch of level-4 sets (three numbers each) for a kernel, and the window of values that
// would change the search: low to high, both included. The arrays hold whole vectors beyond
// count (their capacity is a multiple of every lane count), with any values.
template <typename Value>
struct TripleLanesInput {
  const Value* first = nullptr;
  const Value* second = nullptr;
  const Value* third = nullptr;
  int count = 0;
  Value low = 0;
  Value high = 0;
  // Receives the number of steps each set's search evaluates; null when nothing counts them.
  std::uint8_t* steps = nullptr;
};

// Bit k set when some step of the search of set k, at level 4 or 5, has a result inside the
// window; only such a set can change the search's outcome.
template <typename Value>
using TripleFlagger = std::uint64_t (*)(const TripleLanesInput<Value>& input);

struct LaneKernels {
  InstructionSet instructionSet = InstructionSet::Baseline;
  TripleFlagger<std::int16_t> narrow = nullptr;
  TripleFlagger<std::int32_t> wide = nullptr;

  template <typename Value>
  [[nodiscard]] TripleFlagger<Value> flagger() const {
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
