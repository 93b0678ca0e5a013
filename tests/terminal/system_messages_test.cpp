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
  using console::ProgramEnd;
  const std::string inputEnded = "zemparoline: the input ended before the line was entered\n";
  const std::string notWritten =
      "zemparoline: the final screen could not be written to standard output\n";
  const struct {
    ProgramEnd end;
    bool screenWritten;
    EndReport expected;
  } cases[] = {
      {ProgramEnd::Finished, true, {0, ""}},
      {ProgramEnd::InputEnded, true, {1, inputEnded}},
      {ProgramEnd::Finished, false, {1, notWritten}},
      {ProgramEnd::InputEnded, false, {1, inputEnded + notWritten}},
  };
  for (const auto& [end, screenWritten, expected] : cases) {
    EXPECT_EQ(endReport(end, screenWritten), expected)
        << static_cast<int>(end) << " " << screenWritten;
  }
}

}  // namespace
}  // namespace zemparoline::terminal
