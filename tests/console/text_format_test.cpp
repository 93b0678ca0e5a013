#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/integer_form.hpp"
#include "console/template_format.hpp"

namespace zemparoline::console {
namespace {

TEST(IntegerForm, SignPositionDigitsAndTrailingBlank) {
  struct Case {
    std::int32_t value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {7, " 7 "},
      {250, " 250 "},
      {0, " 0 "},
      {-1, "-1 "},
      {-32768, "-32768 "},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647 "},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integerForm(c.value), c.expected) << "value " << c.value;
  }
}

struct IntegerTemplateCase {
  std::string pattern;
  std::vector<std::int16_t> values;
  std::string expected;
};

void expectIntegerTemplates(const std::vector<IntegerTemplateCase>& cases) {
  for (const IntegerTemplateCase& c : cases) {
    SCOPED_TRACE("pattern \"" + c.pattern + "\"");
    EXPECT_EQ(formatTemplate(c.pattern, c.values), c.expected);
  }
}

TEST(IntegerTemplate, ProgramTemplates) {
  expectIntegerTemplates({
      {" #. BROJ  ?   ", {3}, " 3. BROJ  ?   "},
      {" #. BROJ  = #####", {3, 7}, " 3. BROJ  =     7"},
      {" #. BROJ  = #####", {7, 10}, " 7. BROJ  =    10"},
      {" REZULTAT = #####", {250}, " REZULTAT =   250"},
      {" REZULTAT = #####", {1000}, " REZULTAT =  1000"},
  });
}

TEST(IntegerTemplate, WidthOverflowAndExtremes) {
  expectIntegerTemplates({
      {"#####", {0}, "    0"},
      {"#####", {-5}, "   -5"},
      {"#####", {32767}, "32767"},
      {"#####", {-32768}, "%-32768"},
      {"#.", {0}, "0."},
      {"#.", {-1}, "%-1."},
      // Four positions short is still written in full, five switch to the exponential form.
      {"#.", {32767}, "%32767."},
      {"#.", {-32768}, "%-3E+04"},
      {"##", {-32768}, "%-32768"},
      {"###.##", {-5}, " -5.00"},
  });
}

TEST(IntegerTemplate, ValuesAndFieldsOutOfStep) {
  expectIntegerTemplates({
      // Writing stops at the first field without a value.
      {" #. BROJ  = #####", {3}, " 3. BROJ  = "},
      {" #. BROJ  ?   ", {}, " "},
      // Values beyond the last field are ignored.
      {" #. BROJ  ?   ", {1, 2}, " 1. BROJ  ?   "},
      {"no fields.", {4}, "no fields."},
      // A point not after a '#' is literal; "##.#" takes its point and decimal.
      {".## = ##.# x", {5, 6}, ". 5 =  6.0 x"},
  });
}

struct FloatTemplateCase {
  float value;
  std::string expected;
};

TEST(FloatTemplate, ElapsedTimeTemplate) {
  const std::vector<FloatTemplateCase> cases = {
      {1.65F, "T =   1.65 s"},
      {0.05F, "T =   0.05 s"},
      {0.0F, "T =   0.00 s"},
      {-0.0F, "T =   0.00 s"},
      {-1.65F, "T =  -1.65 s"},
      {-0.05F, "T =  -0.05 s"},
      {10000.0F, "T =%10000.00 s"},
      {-86399.5F, "T =%-86399.50 s"},
      // Rounding works on the stored value, halves away from zero.
      {0.125F, "T =   0.13 s"},
      {-0.125F, "T =  -0.13 s"},
      {1.645F, "T =   1.64 s"},
      {2.675F, "T =   2.67 s"},
      {0.005F, "T =   0.00 s"},
      {1e-30F, "T =   0.00 s"},
      // Carries add digits, across the point and out of the field.
      {9.999F, "T =  10.00 s"},
      {0.999F, "T =   1.00 s"},
      {9999.995F, "T =%10000.00 s"},
      // The sign belongs to the value, not to its rounded digits.
      {-0.001F, "T =  -0.00 s"},
      // Eight digits are still written in full; nine go exponential.
      {12345678.0F, "T =%12345678.00 s"},
      {123456789.0F, "T =%1.23457E+08 s"},
      {std::numeric_limits<float>::max(), "T =%3.40282E+38 s"},
  };
  for (const FloatTemplateCase& c : cases) {
    EXPECT_EQ(formatTemplate("T =####.## s", c.value), c.expected) << "value " << c.value;
  }
}

TEST(FloatTemplate, LeadingZeroTakesOnlyAFreePosition) {
  EXPECT_EQ(formatTemplate("#.##", 0.5F), "0.50");
  EXPECT_EQ(formatTemplate("#.##", -0.5F), "-.50");
  EXPECT_EQ(formatTemplate("#.##", -1.5F), "%-1.50");
  EXPECT_EQ(formatTemplate("#.", 0.4F), "0.");
}

TEST(FloatTemplate, StoredValueIsCutToSixteenSignificantDigits) {
  // 0.1f is 0.100000001490116119384765625 exactly.
  EXPECT_EQ(formatTemplate("#.####################", 0.1F), "0.10000000149011610000");
}

TEST(FloatTemplate, OnlyTheFirstFieldIsFilled) {
  EXPECT_EQ(formatTemplate("#.# / ## s", 1.5F), "1.5 / ");
  EXPECT_EQ(formatTemplate("no fields", 1.5F), "no fields");
}

TEST(FloatTemplate, NonFiniteValuesGoBehindPercent) {
  EXPECT_EQ(formatTemplate("T =####.## s", std::numeric_limits<float>::quiet_NaN()), "T =%NaN s");
  EXPECT_EQ(formatTemplate("T =####.## s", std::numeric_limits<float>::infinity()), "T =%Inf s");
  EXPECT_EQ(formatTemplate("T =####.## s", -std::numeric_limits<float>::infinity()), "T =%-Inf s");
}

}  // namespace
}  // namespace zemparoline::console
