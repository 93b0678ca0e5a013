/*
 * Finds the vector kernels that are both built in and runnable here. The processor check and the
 * build's own tables must agree before a set counts, and the program-wide choice keeps the last
 * set that passes.
 */
#include "search/lane_kernels.hpp"

namespace zemparoline::search {
namespace {

// Whether the processor (and the system, which must save the wider registers) runs the
// instruction set's kernels.
bool processorRuns(InstructionSet set) {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
  // Must come before the feature queries, which could otherwise read unset data if called during
  // static initialization.
  __builtin_cpu_init();
  switch (set) {
    case InstructionSet::Baseline:
      return true;
    case InstructionSet::Neon:
      return false;
    case InstructionSet::Avx2:
      return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512:
      // All four are required: a processor with avx512f but not avx512bw is refused here.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  }
  return false;
#elif defined(__aarch64__)
  // NEON is part of every aarch64 processor.
  return set == InstructionSet::Baseline || set == InstructionSet::Neon;
#else
  return set == InstructionSet::Baseline;
#endif
}

const LaneKernels* builtKernels(InstructionSet set) {
  switch (set) {
    case InstructionSet::Baseline:
      return baselineKernels();
    case InstructionSet::Neon:
      return neonKernels();
    case InstructionSet::Avx2:
      return avx2Kernels();
    case InstructionSet::Avx512:
      return avx512Kernels();
  }
  return nullptr;
}

const LaneKernels& preferredKernels() {
  const LaneKernels* preferred = baselineKernels();
  for (const InstructionSet set : kInstructionSets) {
    // A null keeps the earlier choice: with AVX2 but no AVX-512, Baseline gives way to Avx2, which
    // stays.
    if (const LaneKernels* kernels = kernelsFor(set)) preferred = kernels;
  }
  return *preferred;
}

}  // namespace

const LaneKernels* kernelsFor(InstructionSet set) {
  return processorRuns(set) ? builtKernels(set) : nullptr;
}

const LaneKernels& chosenKernels() {
  // Initialized on the first call, once even with several threads.
  static const LaneKernels& chosen = preferredKernels();
  return chosen;
}

}  // namespace zemparoline::search
