/*
 * Pairs a run-time processor check with the kernel tables that were built in, and keeps the last
 * usable table in ascending order of instruction sets.
 */
#include "search/lane_kernels.hpp"

namespace zemparoline::search {
namespace {

// Whether the processor (and the system, which must save the wider registers) runs the
// instruction set's kernels.
bool processorRuns(InstructionSet set) {
#if defined(__x86_64__) || defined(_M_X64)
  // Must precede the queries below, which could otherwise read unset data if a static initializer
  // gets here first.
  __builtin_cpu_init();
  switch (set) {
    case InstructionSet::Baseline:
      return true;
    case InstructionSet::Avx2:
      return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512:
      // The processor reports each AVX-512 subset separately, so the foundation alone does not
      // imply the other three.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  }
  return false;
#else
  return set == InstructionSet::Baseline;
#endif
}

const LaneKernels* builtKernels(InstructionSet set) {
  switch (set) {
    case InstructionSet::Baseline:
      return baselineKernels();
    case InstructionSet::Avx2:
      return avx2Kernels();
    case InstructionSet::Avx512:
      return avx512Kernels();
  }
  return nullptr;
}

const LaneKernels& widestKernels() {
  const LaneKernels* widest = baselineKernels();
  for (const InstructionSet set : kInstructionSets) {
    // A null leaves the previous choice: with AVX2 usable and AVX-512 not, the AVX2 kernels stay.
    if (const LaneKernels* kernels = kernelsFor(set)) widest = kernels;
  }
  return *widest;
}

}  // namespace

const LaneKernels* kernelsFor(InstructionSet set) {
  return processorRuns(set) ? builtKernels(set) : nullptr;
}

const LaneKernels& chosenKernels() {
  // Initialized on the first call, even with several threads calling at once.
  static const LaneKernels& chosen = widestKernels();
  return chosen;
}

}  // namespace zemparoline::search
