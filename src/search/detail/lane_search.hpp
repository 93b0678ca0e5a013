#pragma once

// The search of many level-3 sets at once, one set per vector lane, down to level 5, reduced
// to one question per set: may a step at level 3, 4 or 5 have a result inside the band?
// Every admitted candidate step is computed; a lane whose step is not admitted computes it all
// the same and masks it. Included only by the per-instruction-set files, each of which
// compiles its own copy, after naming its instruction set in ZEMPAROLINE_LANE_SET: hence the
// unnamed namespace inside the set's own. The lanes are those of the portable layer
// (lanes.hpp), or of a layer in the set's own instructions with the same operations and
// results, which the file names in ZEMPAROLINE_LANE_LAYER. Why the fast search built on it is
// exact: search/fast_search.hpp.
//
// The lanes rely on what the search guarantees for the puzzles it hands them (numbers 1 to 10,
// a target 101 to 1000; in 16 bits a product below 2^15): every number of a level-3 set and
// every result at levels 3 and 4 is positive and exact, so the quotient rules reduce to "the
// smaller divides the larger", and only level-5 sums and products can wrap, exactly as the
// engine's arithmetic wraps them.

#if !defined(ZEMPAROLINE_LANE_SET)
#error "a kernel file names its instruction set in ZEMPAROLINE_LANE_SET before this"
#endif

#include <cstdint>

#include "search/lane_kernels.hpp"

#if defined(ZEMPAROLINE_LANE_LAYER)
#include ZEMPAROLINE_LANE_LAYER
#else
#include "search/detail/lanes.hpp"
#endif

namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET {
namespace {

// The band is the target alone once a result has come within 1 of it, which is most of
// every long search; else a range.
enum class BandKind : std::uint8_t { TargetOnly, Range };

// The pairs of a level-3 set, as positions (0 to 3) of the pair and of the two left out. The
// flag of a set does not depend on the order in which its steps are taken.
constexpr int kPairsOfFour[6][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2},
                                    {1, 2, 0, 3}, {1, 3, 0, 2}, {2, 3, 0, 1}};
// The pairs of a level-4 set and the one left out.
constexpr int kPairsOfThree[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};

template <typename Int, int Count, bool CountSteps, BandKind Kind>
class SetSearch {
 public:
  using L = Lanes<Int, Count>;
  using Values = typename L::Values;

  explicit SetSearch(const LaneInput<Int>& input)
      : target_(L::splat(input.target)), low_(L::splat(input.low)), high_(L::splat(input.high)) {}

  // The set's numbers at positions 1 to 4, in lanes.
  void search(const Values (&numbers)[4]) {
    const Values all = L::splat(-1);
    for (const auto& pair : kPairsOfFour) {
      const PairSteps steps = stepsOf(numbers[pair[0]], numbers[pair[1]]);
      flagged_ |= anyInBand(steps);
      countSteps(steps, all);
      const Values results[4] = {steps.sum, steps.product, steps.third, steps.quotient};
      const Values taken[4] = {all, steps.productAdmitted, steps.thirdAdmitted,
                               steps.quotientAdmitted};
      for (int step = 0; step < 4; ++step) {
        searchLevelFour({numbers[pair[2]], numbers[pair[3]], results[step]}, taken[step]);
      }
    }
  }

  [[nodiscard]] Values flagged() const { return flagged_; }
  [[nodiscard]] Values steps() const { return steps_; }

 private:
  // The four kinds of step a pair of positive numbers admits at most: the sum; the product;
  // the positive difference, or for equal numbers the second of their two quotients 1; the
  // exact quotient of the larger by the smaller. stepsOf is the lanes' encoding of the step
  // rules, for positive numbers; the others are tryStep and forEachAdmittedStep
  // (search/step_rules.hpp) and LastLevelAtTarget below.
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

  [[nodiscard]] Values inBand(Values value) const {
    if constexpr (Kind == BandKind::TargetOnly) {
      return value == target_;
    } else {
      return (value >= low_) & (value <= high_);
    }
  }

  // Whether an admitted step of the pair has a result in the band.
  [[nodiscard]] Values anyInBand(const PairSteps& steps) const {
    return inBand(steps.sum) | (inBand(steps.product) & steps.productAdmitted) |
           (inBand(steps.third) & steps.thirdAdmitted) |
           (inBand(steps.quotient) & steps.quotientAdmitted);
  }

  // Lanes count steps with masks: an admitted step's mask is -1.
  [[nodiscard]] static Values admittedCount(const PairSteps& steps) {
    return L::subtract(
        L::subtract(L::subtract(L::splat(1), steps.productAdmitted), steps.thirdAdmitted),
        steps.quotientAdmitted);
  }

  void countSteps(const PairSteps& steps, Values taken) {
    if constexpr (CountSteps) steps_ = L::add(steps_, admittedCount(steps) & taken);
  }

  // Level 5 over the number c left out at level 4 and a level-4 result r, when the band is
  // the target t alone: each step's result is formed and compared with t, the difference as
  // c - r, which is t or -t when the positive difference is t, and a quotient without a
  // division, by its remainder with t as the quotient (r - t * c or c - t * r is 0). A step
  // that is not admitted (a product or a quotient with 1, a difference of equal numbers) and
  // matches anyway has the result c or r: c is a given number, below every target, or a result
  // that the search met before this set, which cannot be the target; r = t is flagged at level
  // 4. A remainder whose product wraps can only match too often. So no hit is missed. The
  // fourth encoding of the step rules, beside tryStep, forEachAdmittedStep and stepsOf.
  class LastLevelAtTarget {
   public:
    LastLevelAtTarget(Values rest, Values target)
        : rest_(rest),
          target_(target),
          negativeTarget_(L::subtract(L::splat(0), target)),
          restTimesTarget_(L::multiply(rest, target)) {}

    [[nodiscard]] Values anyAtTarget(Values result) const {
      const Values difference = L::subtract(rest_, result);
      return (L::add(rest_, result) == target_) | (L::multiply(rest_, result) == target_) |
             (difference == target_) | (difference == negativeTarget_) |
             (result == restTimesTarget_) | (L::multiply(result, target_) == rest_);
    }

   private:
    Values rest_;
    Values target_;
    Values negativeTarget_;
    Values restTimesTarget_;
  };

  // Level 4 over the set (x, y, z), in the lanes where it is taken.
  [[gnu::always_inline]] void searchLevelFour(const Values (&numbers)[3], Values taken) {
    Values flags{};
    Values steps{};
    for (const auto& pair : kPairsOfThree) {
      const PairSteps pairSteps = stepsOf(numbers[pair[0]], numbers[pair[1]]);
      const Values rest = numbers[pair[2]];
      flags |= anyInBand(pairSteps);
      if constexpr (CountSteps) steps = L::add(steps, admittedCount(pairSteps));
      const Values results[4] = {pairSteps.sum, pairSteps.product, pairSteps.third,
                                 pairSteps.quotient};
      const Values descended[4] = {L::splat(-1), pairSteps.productAdmitted, pairSteps.thirdAdmitted,
                                   pairSteps.quotientAdmitted};
      if constexpr (Kind == BandKind::TargetOnly) {
        const LastLevelAtTarget lastLevel(rest, target_);
        for (int step = 0; step < 4; ++step) {
          flags |= lastLevel.anyAtTarget(results[step]) & descended[step];
        }
      }
      if constexpr (Kind == BandKind::Range || CountSteps) {
        for (int step = 0; step < 4; ++step) {
          const PairSteps lastSteps = stepsOf(rest, results[step]);
          if constexpr (Kind == BandKind::Range) {
            flags |= anyInBand(lastSteps) & descended[step];
          }
          if constexpr (CountSteps) {
            steps = L::add(steps, admittedCount(lastSteps) & descended[step]);
          }
        }
      }
    }
    flagged_ |= flags & taken;
    if constexpr (CountSteps) steps_ = L::add(steps_, steps & taken);
  }

  Values target_;
  Values low_;
  Values high_;
  Values flagged_{};
  Values steps_{};
};

template <typename Int, int Count, bool CountSteps, BandKind Kind>
std::uint64_t flagSets(const LaneInput<Int>& input) {
  using L = Lanes<Int, Count>;
  std::uint64_t flags = 0;
  for (int start = 0; start < input.count; start += Count) {
    typename L::Values numbers[4];
    for (int position = 0; position < 4; ++position) {
      numbers[position] = L::load(input.numbers + position * input.stride + start);
    }
    SetSearch<Int, Count, CountSteps, Kind> lanes(input);
    lanes.search(numbers);
    flags |= L::bitsOfMask(lanes.flagged()) << start;
    if constexpr (CountSteps) {
      const typename L::Values steps = lanes.steps();
      for (int lane = 0; lane < Count; ++lane) {
        input.steps[start + lane] = static_cast<std::uint16_t>(steps[lane]);
      }
    }
  }
  const auto used = static_cast<unsigned>(input.count);
  return used >= 64 ? flags : flags & ((std::uint64_t{1} << used) - 1U);
}

template <typename Int, int Count, bool CountSteps>
std::uint64_t flagSetsInBand(const LaneInput<Int>& input) {
  return input.low == input.high ? flagSets<Int, Count, CountSteps, BandKind::TargetOnly>(input)
                                 : flagSets<Int, Count, CountSteps, BandKind::Range>(input);
}

// One kernel for every case: counting the steps costs the shipped search nothing.
template <typename Int, int Count>
std::uint64_t flagSets(const LaneInput<Int>& input) {
  const std::uint64_t flags = input.steps == nullptr ? flagSetsInBand<Int, Count, false>(input)
                                                     : flagSetsInBand<Int, Count, true>(input);
#if defined(__AVX__)
  // Leaves the upper halves of the vector registers clean: code built for the baseline that
  // runs next would otherwise slow down several times over.
  __builtin_ia32_vzeroupper();
#endif
  return flags;
}

// The kernels of a file whose vectors are VectorBytes wide.
template <int VectorBytes>
constexpr LaneKernels kernelsOfWidth() {
  return LaneKernels{&flagSets<std::int16_t, VectorBytes / 2>,
                     &flagSets<std::int32_t, VectorBytes / 4>};
}

}  // namespace
}  // namespace zemparoline::search::lanes::ZEMPAROLINE_LANE_SET

#undef ZEMPAROLINE_LANE_SET
#undef ZEMPAROLINE_LANE_LAYER
