// The exhaustive order, measured by the number of admitted candidate steps that a complete
// search evaluates: any pruning, a skipped pair or a changed admission test moves the count.
#include <gtest/gtest.h>

#include <vector>

#include "search/step_rules.hpp"
#include "support/search/search_outcome.hpp"

namespace zemparoline::search {
namespace {

using testing::PrintedStep;
using testing::referenceOutcome;

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfTheHeaviestSearch) {
  // Every result of these numbers is even or a quotient of them, and 103 is never reached.
  const auto outcome = referenceOutcome<NarrowArithmetic>({{2, 2, 4, 4, 8, 8}, 103});
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.steps, 2'450'232U);
}

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfSixTensInThirtyTwoBits) {
  const auto outcome = referenceOutcome<WideArithmetic>({{10, 10, 10, 10, 10, 10}, 104});
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.closest, 105);
  EXPECT_EQ(outcome.steps, 1'692'600U);
}

TEST(SearchOrder, EvaluatesWrappedResultsLikeAnyOther) {
  const auto outcome = referenceOutcome<NarrowArithmetic>({{1, 3, 10, 10, 10, 10}, 232});
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.closest, 233);
  EXPECT_EQ(outcome.steps, 786'708U);
}

// The first chain in search order has four steps, though two would do, and the search stops at
// its last: 1409 steps, as a plain walk of the rules outside this program counts them.
TEST(SearchOrder, StopsAtTheFirstHit) {
  const auto outcome = referenceOutcome<WideArithmetic>({{10, 10, 10, 10, 10, 10}, 1000});
  EXPECT_TRUE(outcome.found);
  const std::vector<PrintedStep> chain{{15, 10, StepKind::Product, 100, 1000},
                                       {14, 10, StepKind::Sum, 20, 30},
                                       {13, 10, StepKind::Product, 10, 100},
                                       {12, 10, StepKind::Sum, 10, 20}};
  EXPECT_EQ(outcome.printed, chain);
  EXPECT_EQ(outcome.current, 1000);
  EXPECT_EQ(outcome.steps, 1409U);
}

}  // namespace
}  // namespace zemparoline::search
