// The kernels for the x86-64 baseline (SSE2), and for any other processor whatever its vector
// unit: 16-byte vectors.
#include "search/lane_kernels.hpp"

#define ZEMPAROLINE_LANE_SET baseline
#include "search/detail/lane_search.hpp"

namespace zemparoline::search {

const LaneKernels* baselineKernels() {
  static constexpr LaneKernels kKernels = lanes::baseline::kernelsOfWidth<16>();
  return &kKernels;
}

}  // namespace zemparoline::search
