// The plain reference (tests/support/search/plain_search.hpp), which the program's searches are
// held to, against outcomes known from outside it: the number of admitted candidate steps that
// complete searches evaluate (any pruning, a skipped pair or a changed admission test moves it),
// the first of equal distances, and the chains that the first hit prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/search/plain_search.hpp"
#include "support/search/puzzle_outcome.hpp"

namespace zemparoline::testing {
namespace {

using Narrow = std::int16_t;
using Wide = std::int32_t;

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfTheHeaviestSearch) {
  // Every result of these numbers is even or a quotient of them, and 103 is never reached.
  const SearchOutcome outcome = plain::outcomeOf<Narrow>({{2, 2, 4, 4, 8, 8}, 103});
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.steps, 2'450'232U);
}

TEST(SearchOrder, EvaluatesEveryAdmittedStepOfSixTensInThirtyTwoBits) {
  // 103 and 105 lie at distance 1: 105 comes first.
  const SearchOutcome outcome = plain::outcomeOf<Wide>({{10, 10, 10, 10, 10, 10}, 104});
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.closest, 105);
  EXPECT_EQ(outcome.bestDistance, 1);
  EXPECT_EQ(outcome.steps, 1'692'600U);
}

TEST(SearchOrder, EvaluatesWrappedResultsLikeAnyOther) {
  // 233 comes before 231; (3 + 1) x 10 x 10 x 10 x 10 wraps in 16 bits and changes nothing.
  const SearchOutcome narrow = plain::outcomeOf<Narrow>({{1, 3, 10, 10, 10, 10}, 232});
  EXPECT_FALSE(narrow.found);
  EXPECT_EQ(narrow.closest, 233);
  EXPECT_EQ(narrow.steps, 786'708U);
  // In 32 bits nothing wraps, and the outcome is the same.
  const SearchOutcome wide = plain::outcomeOf<Wide>({{1, 3, 10, 10, 10, 10}, 232});
  EXPECT_EQ(wide.closest, 233);
  EXPECT_EQ(wide.steps, 786'708U);
}

// The first chain in search order has four steps, though two would do, and the search stops at
// its last: 1409 steps, as a plain walk of the rules outside this program counts them.
TEST(SearchOrder, StopsAtTheFirstHit) {
  const SearchOutcome outcome = plain::outcomeOf<Wide>({{10, 10, 10, 10, 10, 10}, 1000});
  EXPECT_TRUE(outcome.found);
  EXPECT_EQ(outcome.foundField, 1);
  const std::vector<PrintedStep> chain{{15, 10, '*', 100, 1000},
                                       {14, 10, '+', 20, 30},
                                       {13, 10, '*', 10, 100},
                                       {12, 10, '+', 10, 20}};
  EXPECT_EQ(outcome.printed, chain);
  EXPECT_EQ(outcome.current, 1000);
  EXPECT_EQ(outcome.steps, 1409U);
}

struct KnownChain {
  SearchPuzzle puzzle;
  // From row 12 down, as the finished screen shows them.
  std::vector<PrintedStep> rows;
};

// The chains of known examples, printed from the deepest level up: a reversed step
// prints the number at the higher position first, and a step whose result no later step uses
// is printed all the same.
TEST(SearchOrder, PrintsTheFirstChainFromTheDeepestLevelUp) {
  const KnownChain chains[] = {
      {{{3, 7, 2, 9, 1, 4}, 347},
       {{12, 3, '*', 9, 27},
        {13, 7, '*', 2, 14},
        {14, 14, '-', 1, 13},
        {15, 27, '*', 13, 351},
        {16, 351, '-', 4, 347}}},
      {{{1, 1, 1, 1, 10, 10}, 102},
       {{12, 1, '+', 1, 2}, {13, 1, '+', 1, 2}, {14, 10, '*', 10, 100}, {15, 2, '+', 100, 102}}},
      {{{10, 10, 10, 10, 1, 1}, 105},
       {{12, 10, '+', 10, 20},
        {13, 10, '*', 20, 200},
        {14, 10, '+', 200, 210},
        {15, 1, '+', 1, 2},
        {16, 210, '/', 2, 105}}},
      {{{5, 6, 7, 8, 9, 10}, 500},
       {{12, 5, '+', 6, 11},
        {13, 7, '+', 8, 15},
        {14, 9, '+', 11, 20},
        {15, 10, '+', 15, 25},
        {16, 20, '*', 25, 500}}},
      // Reversed steps: the pair 2, 10 of level 1 gives 10 - 2, and 5, 81 of level 4 81 - 5.
      {{{2, 10, 5, 5, 9, 9}, 988},
       {{12, 10, '-', 2, 8},
        {13, 5, '+', 8, 13},
        {14, 9, '*', 9, 81},
        {15, 81, '-', 5, 76},
        {16, 13, '*', 76, 988}}},
  };
  for (const KnownChain& chain : chains) {
    for (const SearchOutcome& outcome :
         {plain::outcomeOf<Narrow>(chain.puzzle), plain::outcomeOf<Wide>(chain.puzzle)}) {
      EXPECT_TRUE(outcome.found) << chain.puzzle;
      EXPECT_EQ(outcome.current, chain.puzzle.target) << chain.puzzle;
      const std::vector<PrintedStep> bottomUp(chain.rows.rbegin(), chain.rows.rend());
      EXPECT_EQ(outcome.printed, bottomUp) << chain.puzzle;
    }
  }
}

}  // namespace
}  // namespace zemparoline::testing
