// The AVX2 kernels: 32-byte vectors. The build gives this file its instruction-set flags on
// x86-64 only; elsewhere it provides nothing.
#include "search/lane_kernels.hpp"

#if defined(__AVX2__)
#include "search/lane_search.hpp"
#endif

namespace zemparoline::search {

const LaneKernels* avx2Kernels() {
#if defined(__AVX2__)
  static constexpr LaneKernels kKernels = lanes::kernelsOfWidth<32>(InstructionSet::Avx2);
  return &kKernels;
#else
  return nullptr;
#endif
}

}  // namespace zemparoline::search
