#pragma once

// The search of many level-4 sets at once, one set per vector lane, reduced to one question per
// set: does any step at level 4 or 5 have a result inside the window? Every admitted candidate
// step is computed; a lane whose step is not admitted computes it all the same and masks it.
// Included only by the per-instruction-set files, each of which compiles its own copy: hence
// the unnamed namespace.
//
// The lanes rely on what the search guarantees for the puzzles it hands them (numbers 1 to 10;
// in 16 bits a product below 2^15): every number of a level-4 set and every level-4 result is
// positive and exact, so the quotient rules reduce to "the smaller divides the larger", and
// only level-5 sums and products can wrap, exactly as the engine's arithmetic wraps them.

#include <cstdint>

#include "search/lane_kernels.hpp"
#include "search/lanes.hpp"

namespace zemparoline::search::lanes {
namespace {

template <typename Int, int Count, bool CountSteps>
class TripleSearch {
 public:
  using L = Lanes<Int, Count>;
  using Values = typename L::Values;

  TripleSearch(Int low, Int high) : low_(L::splat(low)), high_(L::splat(high)) {}

  // The sets in lanes: positions 1, 2 and 3.
  void search(Values first, Values second, Values third) {
    searchPair(first, second, third);
    searchPair(first, third, second);
    searchPair(second, third, first);
  }

  [[nodiscard]] Values flagged() const { return flagged_; }
  [[nodiscard]] Values steps() const { return steps_; }

 private:
  // The four kinds of step a pair of positive numbers admits at most: the sum; the product;
  // the positive difference, or for equal numbers the second of their two quotients 1; the
  // exact quotient of the larger by the smaller.
  struct PairSteps {
    Values sum;
    Values product;
    Values third;
    Values quotient;
    Values productAdmitted;
    Values thirdAdmitted;
    Values quotientAdmitted;
  };

  [[nodiscard]] static PairSteps stepsOf(Values a, Values b) {
    const Values one = L::splat(1);
    const Values smaller = L::minimum(a, b);
    const Values larger = L::maximum(a, b);
    const Values equal = a == b;
    const Values aboveOne = smaller > one;
    // The divisor is never below 1 in a lane that counts; the others must not divide by 0.
    const Values quotient = L::quotientEstimate(larger, L::maximum(smaller, one));
    const Values exact = L::subtract(larger, L::multiply(quotient, smaller)) == L::splat(0);
    return PairSteps{
        L::add(a, b),    L::multiply(a, b), L::select(equal, one, L::subtract(larger, smaller)),
        quotient,        aboveOne,          ~equal | aboveOne,
        aboveOne & exact};
  }

  [[nodiscard]] Values inWindow(Values value) const { return (value >= low_) & (value <= high_); }

  // Whether an admitted step of the pair has a result in the window.
  [[nodiscard]] Values anyInWindow(const PairSteps& steps) const {
    return inWindow(steps.sum) | (inWindow(steps.product) & steps.productAdmitted) |
           (inWindow(steps.third) & steps.thirdAdmitted) |
           (inWindow(steps.quotient) & steps.quotientAdmitted);
  }

  // Lanes count steps with masks: an admitted step's mask is -1.
  void countSteps(const PairSteps& steps, Values taken) {
    if constexpr (CountSteps) {
      const Values admitted = L::subtract(
          L::subtract(L::subtract(L::splat(1), steps.productAdmitted), steps.thirdAdmitted),
          steps.quotientAdmitted);
      steps_ = L::add(steps_, admitted & taken);
    }
  }

  // Level 4's pair (a, b) and, for each of its admitted steps, level 5 over the number left
  // out and the step's result.
  void searchPair(Values a, Values b, Values rest) {
    const PairSteps steps = stepsOf(a, b);
    const Values all = L::splat(-1);
    flagged_ |= anyInWindow(steps);
    countSteps(steps, all);
    searchLastLevel(rest, steps.sum, all);
    searchLastLevel(rest, steps.product, steps.productAdmitted);
    searchLastLevel(rest, steps.third, steps.thirdAdmitted);
    searchLastLevel(rest, steps.quotient, steps.quotientAdmitted);
  }

  void searchLastLevel(Values rest, Values result, Values descended) {
    const PairSteps steps = stepsOf(rest, result);
    flagged_ |= anyInWindow(steps) & descended;
    countSteps(steps, descended);
  }

  Values low_;
  Values high_;
  Values flagged_{};
  Values steps_{};
};

template <typename Int, int Count, bool CountSteps>
std::uint64_t flagTriples(const TripleLanesInput<Int>& input) {
  using L = Lanes<Int, Count>;
  std::uint64_t flags = 0;
  for (int start = 0; start < input.count; start += Count) {
    TripleSearch<Int, Count, CountSteps> lanes(input.low, input.high);
    lanes.search(L::load(input.first + start), L::load(input.second + start),
                 L::load(input.third + start));
    flags |= L::bitsOfMask(lanes.flagged()) << start;
    if constexpr (CountSteps) {
      const typename L::Values steps = lanes.steps();
      for (int lane = 0; lane < Count; ++lane) {
        input.steps[start + lane] = static_cast<std::uint8_t>(steps[lane]);
      }
    }
  }
  const auto used = static_cast<unsigned>(input.count);
  return used >= 64 ? flags : flags & ((std::uint64_t{1} << used) - 1U);
}

// One kernel for both cases: counting the steps costs the shipped search nothing.
template <typename Int, int Count>
std::uint64_t flagTriples(const TripleLanesInput<Int>& input) {
  return input.steps == nullptr ? flagTriples<Int, Count, false>(input)
                                : flagTriples<Int, Count, true>(input);
}

// The kernels of a file whose vectors are VectorBytes wide.
template <int VectorBytes>
constexpr LaneKernels kernelsOfWidth(InstructionSet set) {
  return LaneKernels{set, &flagTriples<std::int16_t, VectorBytes / 2>,
                     &flagTriples<std::int32_t, VectorBytes / 4>};
}

}  // namespace
}  // namespace zemparoline::search::lanes
