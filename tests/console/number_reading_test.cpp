/*
 * Feeds texts to numberValue and doubles to wholePart, roundToInt16 and roundToInt32, and compares
 * the answers with fixed expectations. The text tables go through expectReads, where an empty
 * optional stands for "no result", a different outcome from zero. The rounding tables go through
 * expectRoundings, which runs once in the mode the test finds and again under three directed modes
 * set by a guard.
 */
#include "console/number_reading.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zemparoline::console {
namespace {

using namespace std::string_literals;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
  std::string text;
  std::optional<double> expected;
};

// A mismatch in has_value leaves this helper at once, so the rest of that table goes unchecked,
// but the calling test carries on with its next statement.
void expectReads(const std::vector<ReadCase>& cases) {
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("text \"" + text + "\"");
    const std::optional<double> value = numberValue(text);
    ASSERT_EQ(value.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(*value, *expected);
      // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart. The sign bit
      // can, and it makes "-0" and "-1E-400" read as plain zero.
      EXPECT_FALSE(std::signbit(*value) && *value == 0.0) << "negative zero";
    }
  }
}

// Blanks, tabs and line ends are skipped even between digits, and D serves as an exponent letter
// like E. Without H the ampersand means octal: "&12" is 1 * 8 + 2 = 10.
TEST(NumberValue, FormsThatReadAsTen) {
  expectReads({
      {"10", 10.0},    {"1 0", 10.0},   {"1E1", 10.0},   {"1d1", 10.0},       {"&HA", 10.0},
      {"&12", 10.0},   {"10abc", 10.0}, {"+10", 10.0},   {" \t\r\n10", 10.0}, {"1\t0", 10.0},
      {"1 E 1", 10.0}, {"1e+ 1", 10.0}, {"+ 10", 10.0},  {"100E-1", 10.0},    {"1.0D+01", 10.0},
      {".1e2", 10.0},  {"10.", 10.0},   {"  &ha", 10.0}, {"&o12", 10.0},      {"&O012", 10.0},
  });
}

// Reading stops at the first character that cannot continue the number. An exponent without digits
// is dropped, so "1e-" gives 1, and "1E2.5" takes the exponent 2 and gives 100. A value too small
// for a double reads as zero rather than as no result.
TEST(NumberValue, DecimalNumbers) {
  expectReads({
      {"7.9", 7.9},
      {"-3", -3.0},
      {"- 3", -3.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"0.1", 0.1},
      {"1.2.3", 1.2},
      {"1E", 1.0},
      {"1e-", 1.0},
      {"1D+x", 1.0},
      {"1+2", 1.0},
      {"1-2", 1.0},
      {"2E3E4", 2000.0},
      {"1E2.5", 100.0},
      {"1e-2", 0.01},
      {"-0", 0.0},
      {"-0.0E5", 0.0},
      {"1.7976931348623157E308", 1.7976931348623157e308},
      {"4.9E-324", std::numeric_limits<double>::denorm_min()},
      {"1E-400", 0.0},
      {"-1E-400", 0.0},
  });
}

// These must give a value of zero, not an empty optional. A blank between '&' and 'H' or a sign
// before '&' spoils the prefix, although blanks are allowed elsewhere.
TEST(NumberValue, NoNumberAtTheFrontReadsZero) {
  expectReads({
      {"", 0.0},
      {"   ", 0.0},
      {"abc", 0.0},
      {".", 0.0},
      {"+", 0.0},
      {"-", 0.0},
      {"-.", 0.0},
      {"..5", 0.0},
      {"E5", 0.0},
      {".E5", 0.0},
      {"%", 0.0},
      {"&", 0.0},
      {"& HA", 0.0},
      {"&8", 0.0},
      {"&H", 0.0},
      {"&HG", 0.0},
      {"&O8", 0.0},
      {"-&HA", 0.0},
  });
}

// The value, not the count of digits, picks the size. Up to &HFFFF it is taken as 16 bits signed,
// so &H8000 is 32768 - 65536 = -32768; above that as 32 bits signed, so &H10000 stays 65536.
// Leading zeros change nothing, and from 2^32 (&O40000000000) there is no result.
TEST(NumberValue, HexadecimalAndOctalAreSignedBySize) {
  expectReads({
      {"&HFFFF", -1.0},
      {"&H7FFF", 32767.0},
      {"&H8000", -32768.0},
      {"&H10000", 65536.0},
      {"&H7FFFFFFF", 2147483647.0},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1.0},
      {"&H0000000000000000FFFF", -1.0},
      {"&hfF", 255.0},
      {"&O177777", -1.0},
      {"&37777777777", -1.0},
      {"&HA 1", 10.0},
      {"&H1G", 1.0},
      {"&H100000000", std::nullopt},
      {"&O40000000000", std::nullopt},
      {"&H" + std::string(40, 'F'), std::nullopt},
      {"&H" + std::string(40, 'F') + "%", std::nullopt},
  });
}

// '%' needs a whole value in the 16-bit range and '&' one in the 32-bit range, while '!' and '#'
// also take fractions. The check follows the signed reading: &HFFFFFFFF% passes as -1, but
// &H10000% is 65536 and fails. In "10&H5" the '&' counts as the mark of 10, and the rest is
// ignored.
TEST(NumberValue, TypeMarkMustSuitTheValue) {
  expectReads({
      {"10!", 10.0},
      {"10#", 10.0},
      {"10%", 10.0},
      {"10&", 10.0},
      {"1.5!", 1.5},
      {"1.5#", 1.5},
      {"1.5%", std::nullopt},
      {"1.5&", std::nullopt},
      {"32767%", 32767.0},
      {"-32768%", -32768.0},
      {"32768%", std::nullopt},
      {"-32769%", std::nullopt},
      {"2147483647&", 2147483647.0},
      {"-2147483648&", -2147483648.0},
      {"2147483648&", std::nullopt},
      {"1E5%", std::nullopt},
      {"&HFFFF%", -1.0},
      {"&HFFFFFFFF%", -1.0},
      {"&H10000%", std::nullopt},
      {"&H10000&", 65536.0},
      // Only the character straight after the number is a type mark.
      {"40000 %", 40000.0},
      {"40000%%", std::nullopt},
      {"10&H5", 10.0},
  });
}

// Overflow gives an empty optional, never infinity. The exponent may itself be too long for an
// integer type, so it must not wrap round into a harmless value.
TEST(NumberValue, BeyondDoubleRangeHasNoResult) {
  expectReads({
      {"1E400", std::nullopt},
      {"-1E400", std::nullopt},
      {"1E309", std::nullopt},
      {"1.7976931348623159E308", std::nullopt},
      {std::string(1000, '9'), std::nullopt},
      {"1E99999999999999999999", std::nullopt},
      {"1E99999999999999999999%", std::nullopt},
  });
}

// Range can be judged only once digits and exponent are combined: 1 with 400 zeros is too large
// alone, yet E-400 brings it back to 1. Zero digits stay zero under a huge exponent. The halfway
// text goes to the even neighbour, 9007199254740992.
TEST(NumberValue, ManyDigitsAreWeighedInFull) {
  const std::string zeros400(400, '0');
  const std::string halfway = "9007199254740993";  // 2^53 + 1, halfway between two doubles
  expectReads({
      {"1" + zeros400 + "E-400", 1.0},
      {"0." + zeros400 + "1E401", 1.0},
      {"0." + std::string(1000, '0') + "1", 0.0},
      {"0E99999999999999999999", 0.0},
      {"1E-99999999999999999999", 0.0},
      {"1E" + std::string(300, '0') + "5", 100000.0},
      {halfway, 9007199254740992.0},
  });
  // A non-zero digit far beyond the kept ones still lifts a halfway case to the upper neighbour.
  expectReads({
      {halfway + "." + std::string(900, '0'), 9007199254740992.0},
      {halfway + "." + std::string(900, '0') + "1", 9007199254740994.0},
  });
}

// Bytes above 127 and the zero byte end the number like other foreign characters. The literals are
// split because "\xff1" and "\05" would each be read as one escape, and the s suffix keeps the
// text after an embedded zero byte, where a plain literal would be cut short.
TEST(NumberValue, HostileTextsGiveAResultOrNone) {
  expectReads({
      {"\xff"
       "1",
       0.0},
      {"1\xff", 1.0},
      {"1\x80"
       "2",
       1.0},
      {"&H\xc3\xa9", 0.0},
      {"1\0"
       "2"s,
       1.0},
      {"\0"
       "5"s,
       0.0},
      {" \0 5"s, 0.0},
      {"&H\0F"s, 0.0},
      {"1E\0"
       "5"s,
       1.0},
      {"+-+-5", 0.0},
      {"1e+-5", 1.0},
      {"&&HA", 0.0},
      {"&HA&HB", 10.0},
      {std::string(255, ' '), 0.0},
      {std::string(255, '.'), 0.0},
      {std::string(255, '&'), 0.0},
      {std::string(255, 'E'), 0.0},
      {"1" + std::string(254, 'E'), 1.0},
  });
}

// Only that nothing crashes and nothing comes back as NaN; the sanitizers watch the rest.
TEST(NumberValue, RandomTextsNeverMisbehave) {
  constexpr std::string_view kInteresting = "0123456789.+-eEdDhHoO&%!# \t";
  std::mt19937 random(20241222U);
  std::uniform_int_distribution<std::size_t> lengthOf(0, 255);
  std::uniform_int_distribution<std::size_t> interestingChar(0, kInteresting.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  // About 85 of 100 characters come from the number syntax, so that texts often get past the first
  // character; the others may be any byte.
  std::bernoulli_distribution takeInteresting(0.85);

  for (int round = 0; round < 5000; ++round) {
    std::string text(lengthOf(random), '\0');
    for (char& c : text) {
      c = takeInteresting(random) ? kInteresting[interestingChar(random)]
                                  : static_cast<char>(static_cast<unsigned char>(anyByte(random)));
    }
    const std::optional<double> value = numberValue(text);
    if (value) {
      ASSERT_FALSE(std::isnan(*value)) << "round " << round;
    }
  }
}

// Toward zero means -7.9 gives -7, not -8. 1e300 and infinity come back unchanged, which a detour
// through an integer type could not manage.
TEST(WholePart, DropsTheFractionTowardZero) {
  const std::vector<std::pair<double, double>> cases{
      {7.9, 7.0},    {-7.9, -7.0},         {0.5, 0.0},     {-0.5, 0.0},
      {10.99, 10.0}, {-32768.9, -32768.0}, {1e300, 1e300}, {kInfinity, kInfinity},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(wholePart(value), expected);
    EXPECT_FALSE(std::signbit(wholePart(value)) && expected == 0.0) << "negative zero";
  }
}

// Cutting first changes the outcome: 32767.9 becomes 32767 and fits, while rounding it directly
// would give 32768 and no result.
TEST(WholePart, ThenRoundToInt16AsTheDriverDoes) {
  const std::vector<std::pair<double, std::int16_t>> cases{
      {10.99, 10}, {0.5, 0}, {-0.5, 0}, {-10.99, -10}, {32767.9, 32767}, {-32768.9, -32768},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(roundToInt16(wholePart(value)), expected);
  }
  EXPECT_EQ(roundToInt16(wholePart(32768.0)), std::nullopt);
}

struct RoundCase {
  double value;
  std::optional<std::int32_t> expected;
};

// The range applies after rounding. 32767.5 goes to the even 32768 and has no result, while
// -32768.5 goes to the even -32768 and still fits. 0.49999999999999994 catches rounding by adding
// 0.5 and cutting, since that sum comes out as 1.0.
const std::vector<RoundCase> kInt16Cases{
    {2.5, 2},
    {3.5, 4},
    {-2.5, -2},
    {-3.5, -4},
    {0.5, 0},
    {-0.5, 0},
    {1.5, 2},
    {2.4999999999999996, 2},
    {2.5000000000000004, 3},
    {0.49999999999999994, 0},
    {-7.6, -8},
    {32767.0, 32767},
    {32767.4, 32767},
    {32767.5, std::nullopt},
    {32768.0, std::nullopt},
    {-32768.0, -32768},
    {-32768.5, -32768},
    {-32768.6, std::nullopt},
    {-32769.0, std::nullopt},
    {1e300, std::nullopt},
    {-1e300, std::nullopt},
    {kInfinity, std::nullopt},
    {-kInfinity, std::nullopt},
    {kNaN, std::nullopt},
};

// 4503599627370497 is 2^52 + 1, a size at which doubles have no fraction left, and 1e19 is beyond
// even a signed 64-bit integer.
const std::vector<RoundCase> kInt32Cases{
    {2.5, 2},
    {-3.5, -4},
    {65536.0, 65536},
    {2147483646.5, 2147483646},
    {2147483647.0, 2147483647},
    {2147483647.5, std::nullopt},
    {2147483648.0, std::nullopt},
    {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
    {-2147483648.5, std::numeric_limits<std::int32_t>::min()},
    {-2147483649.0, std::nullopt},
    {4503599627370497.0, std::nullopt},
    {1e19, std::nullopt},
    {kInfinity, std::nullopt},
    {-kInfinity, std::nullopt},
    {kNaN, std::nullopt},
};

void expectRoundings() {
  for (const auto& [value, expected] : kInt16Cases) {
    SCOPED_TRACE(value);
    const std::optional<std::int16_t> rounded = roundToInt16(value);
    // Must stop here on a mismatch, as the dereference below needs both optionals filled.
    ASSERT_EQ(rounded.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(*rounded, *expected);
    }
  }
  for (const auto& [value, expected] : kInt32Cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(roundToInt32(value), expected);
  }
}

TEST(RoundToInt, NearestWithHalvesToEven) {
  expectRoundings();
}

// Restores the rounding mode even when an assertion leaves the test early.
class RoundingModeGuard {
 public:
  // The initializer runs before the body, so the old mode is saved before the new one replaces it.
  explicit RoundingModeGuard(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
  RoundingModeGuard(const RoundingModeGuard&) = delete;
  RoundingModeGuard& operator=(const RoundingModeGuard&) = delete;
  ~RoundingModeGuard() { std::fesetround(saved_); }

 private:
  int saved_;
};

// The tables stay the same in each mode: 2.5 must give 2 even under FE_UPWARD, where a rounding
// that follows the current mode would give 3.
TEST(RoundToInt, IndependentOfTheRoundingMode) {
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    // The guard needs a name to live until the end of the pass; an unnamed one would restore the
    // mode before expectRoundings ran.
    const RoundingModeGuard guard(mode);
    expectRoundings();
  }
}

}  // namespace
}  // namespace zemparoline::console
