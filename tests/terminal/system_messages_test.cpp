#include "terminal/system_messages.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zemparoline::terminal {
namespace {

TEST(SizeRefusal, NamesTheSizeNeededAndTheSizeFound) {
  EXPECT_EQ(sizeRefusal({25, 80}), std::nullopt);
  EXPECT_EQ(sizeRefusal({60, 200}), std::nullopt);
  EXPECT_EQ(sizeRefusal({25, 79}),
            "zemparoline needs a terminal of at least 80 x 25 (columns x rows); this one is "
            "79 x 25\n");
  EXPECT_NE(sizeRefusal({24, 80}), std::nullopt);
}

TEST(EndReport, AScreenNotWrittenIsReportedAndIsNoSuccess) {
  struct Case {
    int status;
    std::string message;
    bool screenWritten;
    EndReport expected;
  };
  const std::string notWritten =
      "zemparoline: the final screen could not be written to standard output\n";
  const Case cases[] = {
      {0, "", true, {0, ""}},
      {1, "the input ended", true, {1, "the input ended\n"}},
      {1, "the input ended\n", true, {1, "the input ended\n"}},
      {0, "", false, {1, notWritten}},
      {1, "the input ended", false, {1, "the input ended\n" + notWritten}},
  };
  for (const Case& test : cases) {
    const EndReport report = endReport(test.status, test.message, test.screenWritten);
    EXPECT_EQ(report.status, test.expected.status) << test.message << test.screenWritten;
    EXPECT_EQ(report.message, test.expected.message) << test.message << test.screenWritten;
  }
}

}  // namespace
}  // namespace zemparoline::terminal
