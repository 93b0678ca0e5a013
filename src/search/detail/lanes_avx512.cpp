// The AVX-512 kernels: 64-byte vectors, with the 16-bit lanes of AVX-512BW. The build gives
// this file its instruction-set flags on x86-64 only; elsewhere it provides nothing.
#include "search/lane_kernels.hpp"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#define ZEMPAROLINE_LANE_SET avx512
#include "search/detail/lane_search.hpp"
#endif

namespace zemparoline::search {

const LaneKernels* avx512Kernels() {
#if defined(__AVX512F__) && defined(__AVX512BW__)
  static constexpr LaneKernels kKernels = lanes::avx512::kernelsOfWidth<64>();
  return &kKernels;
#else
  return nullptr;
#endif
}

}  // namespace zemparoline::search
