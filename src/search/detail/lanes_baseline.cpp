// The kernels for the x86 baseline (SSE2), and for any other processor whatever its vector
// unit: 16-byte vectors. WebAssembly without SIMD runs the lanes as scalar code, where 4-byte
// vectors (two narrow lanes, one wide) search fastest: wider ones only add scalar work per
// set, and the exact search is slower on the heaviest puzzles (README, "In the browser").
#include "search/lane_kernels.hpp"

#define ZEMPAROLINE_LANE_SET baseline
#include "search/detail/lane_search.hpp"

namespace zemparoline::search {
namespace {

#if defined(__wasm__) && !defined(__wasm_simd128__)
constexpr int kVectorBytes = 4;
#else
constexpr int kVectorBytes = 16;
#endif

}  // namespace

const LaneKernels* baselineKernels() {
  static constexpr LaneKernels kKernels = lanes::baseline::kernelsOfWidth<kVectorBytes>();
  return &kKernels;
}

}  // namespace zemparoline::search
