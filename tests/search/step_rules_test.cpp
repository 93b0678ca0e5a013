#include "search/step_rules.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemparoline::search {
namespace {

constexpr std::array kAllKinds{StepKind::Sum,        StepKind::Product,
                               StepKind::Difference, StepKind::ReversedDifference,
                               StepKind::Quotient,   StepKind::ReversedQuotient};

// The admission rule of each kind, in the order of the kinds.
template <typename Arithmetic>
using StepRule = bool (*)(typename Arithmetic::Value, typename Arithmetic::Value,
                          typename Arithmetic::Value&);

template <typename Arithmetic>
constexpr std::array<StepRule<Arithmetic>, kStepKinds> kStepRules{
    tryStep<StepKind::Sum, Arithmetic>,        tryStep<StepKind::Product, Arithmetic>,
    tryStep<StepKind::Difference, Arithmetic>, tryStep<StepKind::ReversedDifference, Arithmetic>,
    tryStep<StepKind::Quotient, Arithmetic>,   tryStep<StepKind::ReversedQuotient, Arithmetic>};

// The result of the step of the kind, nullopt when the rule does not admit it.
template <typename Arithmetic>
std::optional<typename Arithmetic::Value> stepResult(StepKind kind, typename Arithmetic::Value a,
                                                     typename Arithmetic::Value b) {
  typename Arithmetic::Value result{};
  if (!kStepRules<Arithmetic>[static_cast<std::size_t>(kind)](a, b, result)) return std::nullopt;
  return result;
}

struct Admitted {
  StepKind kind;
  int result;
  friend bool operator==(const Admitted&, const Admitted&) = default;
};

// The admitted steps of a pair by the rule of each kind, in trial order.
template <typename Arithmetic>
std::vector<Admitted> byEachRule(int a, int b) {
  using Value = typename Arithmetic::Value;
  std::vector<Admitted> admitted;
  for (const StepKind kind : kAllKinds) {
    const auto result = stepResult<Arithmetic>(kind, static_cast<Value>(a), static_cast<Value>(b));
    if (result) admitted.push_back({kind, *result});
  }
  return admitted;
}

// The admitted steps of a pair as the search takes them.
template <typename Arithmetic>
std::vector<Admitted> asSearched(int a, int b) {
  using Value = typename Arithmetic::Value;
  std::vector<Admitted> admitted;
  const bool stopped = forEachAdmittedStep<Arithmetic>(static_cast<Value>(a), static_cast<Value>(b),
                                                       [&](StepKind kind, Value result) {
                                                         admitted.push_back({kind, result});
                                                         return false;
                                                       });
  EXPECT_FALSE(stopped);
  return admitted;
}

// The pair's candidates in trial order, nullopt for a skipped one.
template <typename Arithmetic>
std::vector<std::optional<int>> candidatesOf(int a, int b) {
  std::vector<std::optional<int>> results(kAllKinds.size());
  for (const Admitted& step : asSearched<Arithmetic>(a, b)) {
    results[static_cast<std::size_t>(step.kind)] = step.result;
  }
  return results;
}

struct PairCase {
  int a;
  int b;
  std::vector<std::optional<int>> expected;  // Sum, Product, Diff, RevDiff, Quot, RevQuot
};

class PairRules : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRules, AdmitsTheStepsOfThePairInBothWidths) {
  const PairCase& pair = GetParam();
  EXPECT_EQ(candidatesOf<NarrowArithmetic>(pair.a, pair.b), pair.expected);
  EXPECT_EQ(candidatesOf<WideArithmetic>(pair.a, pair.b), pair.expected);
}

constexpr std::nullopt_t no = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRules,
    ::testing::Values(
        // Equal numbers: no difference is above 0, both quotients give 1.
        PairCase{5, 5, {10, 25, no, no, 1, 1}},
        // Ones: no product with 1, no division by 1.
        PairCase{1, 1, {2, no, no, no, no, no}},
        // The smaller number first: only the reversed difference and quotient.
        PairCase{2, 10, {12, 20, no, 8, no, 5}}, PairCase{10, 2, {12, 20, 8, no, 5, no}},
        PairCase{1, 7, {8, no, no, 6, no, no}},
        // Not an exact multiple.
        PairCase{7, 3, {10, 21, 4, no, no, no}}, PairCase{9, 6, {15, 54, 3, no, no, no}},
        // 0 is an exact multiple of every divisor above 1, and divides nothing.
        PairCase{0, 5, {5, no, no, 5, 0, no}}, PairCase{5, 0, {5, no, 5, no, no, 0}},
        PairCase{0, 0, {0, no, no, no, no, no}}),
    [](const ::testing::TestParamInfo<PairCase>& pair) {
      return "Pair_" + std::to_string(pair.param.a) + "_" + std::to_string(pair.param.b);
    });

TEST(PairSteps, TheSearchTakesExactlyTheStepsOfTheRulesInTheirOrder) {
  // Small numbers, wrapped values and the ends of the 16-bit range.
  const std::vector<int> values{-32768, -25536, -12, -7, -4, -2, -1, 0,  1,   2,    3,     4,
                                5,      6,      7,   8,  9,  10, 12, 20, 100, 1000, 25536, 32767};
  for (const int a : values) {
    for (const int b : values) {
      EXPECT_EQ(asSearched<NarrowArithmetic>(a, b), byEachRule<NarrowArithmetic>(a, b))
          << a << ", " << b;
      EXPECT_EQ(asSearched<WideArithmetic>(a, b), byEachRule<WideArithmetic>(a, b))
          << a << ", " << b;
    }
  }
}

TEST(PairSteps, StopsAtTheStepThatTheVisitorStopsAt) {
  std::vector<StepKind> visited;
  const bool stopped =
      forEachAdmittedStep<NarrowArithmetic>(10, 2, [&](StepKind kind, std::int16_t) {
        visited.push_back(kind);
        return kind == StepKind::Difference;
      });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(visited, (std::vector{StepKind::Sum, StepKind::Product, StepKind::Difference}));
}

TEST(NarrowArithmetic, WrapsBeyondSixteenBits) {
  // (3 + 1) x 10 x 10 x 10 x 10 = 40000 is held as 40000 - 65536.
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Product, 4, 10000), -25536);
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Sum, 32767, 1), -32768);
  // A wrapped product is no longer above 1, so it takes part in no product.
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Product, -25536, 2), std::nullopt);
  // The difference test is made on the wrapped value.
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Difference, -32768, 1), 32767);
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::ReversedDifference, -32768, 1), std::nullopt);
  // A negative dividend divides exactly when the remainder is 0, toward zero.
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Quotient, -25536, 2), -12768);
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Quotient, -7, 2), std::nullopt);
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Quotient, -1, 2), std::nullopt);
}

TEST(WideArithmetic, HoldsEveryResultOfAnAcceptedPuzzle) {
  // The largest result of 1 8 8 8 8 8: (1 + 8) x 8 x 8 x 8 x 8.
  EXPECT_EQ(stepResult<WideArithmetic>(StepKind::Product, 9, 4096), 36864);
  EXPECT_EQ(stepResult<NarrowArithmetic>(StepKind::Product, 9, 4096), 36864 - 65536);
  // Six tens multiplied.
  EXPECT_EQ(stepResult<WideArithmetic>(StepKind::Product, 10, 100000), 1000000);
  EXPECT_EQ(stepResult<WideArithmetic>(StepKind::ReversedQuotient, 10, 1000000), 100000);
}

}  // namespace
}  // namespace zemparoline::search
