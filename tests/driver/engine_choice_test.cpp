#include <gtest/gtest.h>

#include <array>
#include <string>

#include "driver/run_driver.hpp"
#include "support/case_names.hpp"
#include "support/puzzles.hpp"

namespace zemparoline {
namespace {

using Numbers = std::array<int, 6>;

// The target plays no part in the choice.
double magnitudeOf(const Numbers& numbers) {
  return magnitudeSum(testing::puzzleOf(numbers, 500));
}

struct ChoiceCase {
  Numbers numbers;
  EngineChoice engine;
};

class EngineChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EngineChoiceTest, ProductBelow2To15GoesNarrow) {
  const ChoiceCase& choice = GetParam();
  EXPECT_EQ(engineFor(magnitudeOf(choice.numbers)), choice.engine);
}

constexpr auto kNarrow = EngineChoice::Narrow;
constexpr auto kWide = EngineChoice::Wide;

INSTANTIATE_TEST_SUITE_P(
    Boundary, EngineChoiceTest,
    ::testing::Values(
        ChoiceCase{{1, 1, 1, 1, 1, 1}, kNarrow}, ChoiceCase{{10, 10, 10, 10, 10, 10}, kWide},
        ChoiceCase{{10, 10, 9, 9, 4, 1}, kNarrow}, ChoiceCase{{1, 4, 9, 10, 9, 10}, kNarrow},
        ChoiceCase{{9, 9, 9, 9, 5, 1}, kWide},
        // Exactly 2^15: the single-precision logarithms lie just above the
        // true ones, so these sum to a little over 15.
        ChoiceCase{{1, 8, 8, 8, 8, 8}, kWide}, ChoiceCase{{8, 8, 8, 8, 8, 1}, kWide},
        ChoiceCase{{8, 8, 1, 8, 8, 8}, kWide}, ChoiceCase{{2, 4, 8, 8, 8, 8}, kWide},
        ChoiceCase{{8, 8, 8, 8, 4, 2}, kWide}, ChoiceCase{{8, 2, 8, 4, 8, 8}, kWide},
        ChoiceCase{{4, 4, 4, 8, 8, 8}, kWide}, ChoiceCase{{8, 8, 8, 4, 4, 4}, kWide},
        ChoiceCase{{4, 8, 4, 8, 4, 8}, kWide},
        // One below 2^15 and the smallest step over it.
        ChoiceCase{{1, 8, 8, 8, 8, 7}, kNarrow}, ChoiceCase{{2, 8, 8, 8, 8, 8}, kWide}),
    [](const ::testing::TestParamInfo<ChoiceCase>& choice) {
      return "Numbers_" + testing::nameOfNumbers(choice.param.numbers);
    });

TEST(MagnitudeSumTest, SumsSinglePrecisionLogarithmsInDoublePrecision) {
  EXPECT_EQ(magnitudeOf({1, 1, 1, 1, 1, 1}), 0.0);
  EXPECT_NEAR(magnitudeOf({10, 10, 10, 10, 10, 10}), 19.93, 0.005);
  EXPECT_NEAR(magnitudeOf({10, 10, 9, 9, 4, 1}), 14.984, 0.0005);
  EXPECT_NEAR(magnitudeOf({9, 9, 9, 9, 5, 1}), 15.002, 0.0005);
  // The true sum is 15; the single-precision logarithms of 8 lift it by about 4e-8.
  const double atBound = magnitudeOf({1, 8, 8, 8, 8, 8});
  EXPECT_GT(atBound, 15.0);
  EXPECT_NEAR(atBound, 15.00000004, 1e-8);
}

}  // namespace
}  // namespace zemparoline
