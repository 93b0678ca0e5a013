// The AVX2 kernels: 32-byte vectors. The build gives this file its instruction-set flags on
// x86, 64-bit and 32-bit, only; elsewhere it provides nothing.
#include "search/lane_kernels.hpp"

#if defined(__AVX2__)
#define ZEMPAROLINE_LANE_SET avx2
#include "search/detail/lane_search.hpp"
#endif

namespace zemparoline::search {

const LaneKernels* avx2Kernels() {
#if defined(__AVX2__)
  static constexpr LaneKernels kKernels = lanes::avx2::kernelsOfWidth<32>();
  return &kKernels;
#else
  return nullptr;
#endif
}

}  // namespace zemparoline::search
