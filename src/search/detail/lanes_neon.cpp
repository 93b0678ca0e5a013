// The aarch64 kernels: NEON's 16-byte vectors, in a lane layer of NEON's own instructions.
// Every aarch64 processor has NEON, so the build needs no flag for it; elsewhere this file
// provides nothing. The portable kernels are built beside these, as on every processor.
#include "search/lane_kernels.hpp"

#if defined(__aarch64__) && defined(__ARM_NEON)
#define ZEMPAROLINE_LANE_SET neon
#define ZEMPAROLINE_LANE_LAYER "search/detail/lanes_neon.hpp"
#include "search/detail/lane_search.hpp"
#endif

namespace zemparoline::search {

const LaneKernels* neonKernels() {
#if defined(__aarch64__) && defined(__ARM_NEON)
  static constexpr LaneKernels kKernels = lanes::neon::kernelsOfWidth<16>();
  return &kKernels;
#else
  return nullptr;
#endif
}

}  // namespace zemparoline::search
