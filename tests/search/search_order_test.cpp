// The exhaustive order, measured by the number of admitted candidate steps that a complete
// search evaluates: any pruning, a skipped pair or a changed admission test moves the count.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "search/headless_search.hpp"
#include "search/search_record.hpp"

namespace zemparoline::search {
namespace {

template <typename Arithmetic, typename State>
HeadlessOutcome<typename Arithmetic::Value, StepTally> countSteps(
    const std::array<typename Arithmetic::Value, 6>& numbers, typename Arithmetic::Value target) {
  State state;
  LevelSets<typename Arithmetic::Value> sets;
  return searchHeadless<Arithmetic, State, StepTally>(numbers, target, state, sets);
}

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfTheHeaviestSearch) {
  // Every result of these numbers is even or a quotient of them, and 103 is never reached.
  const auto outcome = countSteps<NarrowArithmetic, NarrowRecord>({2, 2, 4, 4, 8, 8}, 103);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.counter.steps, 2'450'232U);
}

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfSixTensInThirtyTwoBits) {
  const auto outcome = countSteps<WideArithmetic, WideRecord>({10, 10, 10, 10, 10, 10}, 104);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.closest, 105);
  EXPECT_EQ(outcome.counter.steps, 1'692'600U);
}

TEST(SearchOrder, EvaluatesWrappedResultsLikeAnyOther) {
  const auto outcome = countSteps<NarrowArithmetic, NarrowRecord>({1, 3, 10, 10, 10, 10}, 232);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.closest, 233);
  EXPECT_EQ(outcome.counter.steps, 786'708U);
}

TEST(SearchOrder, StopsAtTheFirstHit) {
  // 10 + 10, 10 * 10, 10 + 20, 10 * 100: the fourth step at level 4 hits.
  const auto full = countSteps<WideArithmetic, WideRecord>({10, 10, 10, 10, 10, 10}, 104);
  const auto hit = countSteps<WideArithmetic, WideRecord>({10, 10, 10, 10, 10, 10}, 1000);
  EXPECT_TRUE(hit.found);
  EXPECT_LT(hit.counter.steps, full.counter.steps);
}

}  // namespace
}  // namespace zemparoline::search
