// The number reading without floating-point std::from_chars, as where the library lacks it:
// every decimal text must read as from_chars reads it, to the last bit.
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "console/number_reading.hpp"

namespace zemparoline::console {
namespace {

// Checks one text in the common syntax of both readers.
void expectAgreement(const std::string& text) {
  SCOPED_TRACE("text \"" + text + "\"");
  double expected = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
  ASSERT_EQ(end, text.data() + text.size());
  const std::optional<double> value = numberValue(text);
  if (error == std::errc::result_out_of_range) {
    EXPECT_TRUE(!value || *value == 0.0) << *value;
  } else {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, expected);
  }
}

TEST(NumberValueWithoutFromChars, EdgesOfTheDoubleRange) {
  const std::vector<std::string> texts{
      "2.4703282292062327e-324",  // half the smallest subnormal: to zero, the even neighbour
      "2.4703282292062328e-324",  // just above the half: the smallest subnormal
      "4.9406564584124654e-324",
      "2.2250738585072011e-308",  // just below the smallest normal
      "2.2250738585072014e-308",
      "1.7976931348623157e308",
      "1.7976931348623158e308",  // rounds down to the largest double
      "1.7976931348623159e308",  // rounds up to infinity
      "9007199254740993",
      "9007199254740993.0000000000000000000000000000001",
      "0.1",
      "123456789012345678901234567890",
      "1e23",
      "8.98846567431158e307",
  };
  for (const std::string& text : texts) expectAgreement(text);
}

// Random digits, point and exponent, weighted to the range's ends and to long digit strings.
TEST(NumberValueWithoutFromChars, RandomDecimalTexts) {
  std::mt19937 random(20250113U);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> shortLength(1, 20);
  std::uniform_int_distribution<int> longLength(20, 900);
  std::uniform_int_distribution<int> exponent(-360, 330);
  std::bernoulli_distribution half(0.5);
  std::bernoulli_distribution seldom(0.1);

  for (int round = 0; round < 20000; ++round) {
    const int length = seldom(random) ? longLength(random) : shortLength(random);
    std::string text;
    for (int place = 0; place < length; ++place) text += static_cast<char>('0' + digit(random));
    if (half(random)) text.insert(static_cast<std::size_t>(length / 2), ".");
    if (half(random)) text += "e" + std::to_string(exponent(random));
    expectAgreement(text);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

}  // namespace
}  // namespace zemparoline::console
