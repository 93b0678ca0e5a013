/*
 * Checks the exact wording of what the program tells its user: the refusal of a display that is
 * too small, the failure to create something, and the report at the end with its exit status. The
 * expected texts are written out in full, so a change of wording must be made here too.
 */
#include "terminal/system_messages.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zemparoline::terminal {
namespace {

// The lines of a message, without their line feeds.
std::vector<std::string> linesOf(const std::string& message) {
  std::vector<std::string> lines;
  std::istringstream stream(message);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(SizeRefusal, NamesTheSizeNeededAndTheSizeFoundInLinesThatFit) {
  // Sizes are given rows first but printed columns first: {25, 79} is refused as 79 x 25. Exactly
  // {25, 80} is enough.
  EXPECT_EQ(sizeRefusal({25, 80}), std::nullopt);
  EXPECT_EQ(sizeRefusal({60, 200}, DisplayKind::ConsoleWindow), std::nullopt);
  EXPECT_EQ(sizeRefusal({25, 79}),
            "zemparoline needs a terminal of at least 80 x 25 (columns x rows);\n"
            "this one is 79 x 25\n");
  EXPECT_EQ(sizeRefusal({24, 80}, DisplayKind::ConsoleWindow),
            "zemparoline needs a console window of at least 80 x 25 (columns x rows);\n"
            "this one is 80 x 24\n");
  for (const DisplayKind display : {DisplayKind::Terminal, DisplayKind::ConsoleWindow}) {
    // One row too few forces the refusal, and a five-digit width makes its last line long.
    const std::optional<std::string> widest = sizeRefusal({24, 32767}, display);
    // Stops here when there is no message, since the loop below dereferences it.
    ASSERT_TRUE(widest);
    for (const std::string& line : linesOf(*widest)) EXPECT_LE(line.size(), 79U) << line;
  }
}

TEST(CreationFailure, NamesWhatAndTheSystemsCode) {
  EXPECT_EQ(creationFailure("the reader of standard input", 8),
            "zemparoline: could not create the reader of standard input (system error 8)\n");
}

TEST(EndReport, AScreenNotWrittenIsReportedAndIsNoSuccess) {
  using console::ProgramEnd;
  const std::string inputEnded = "zemparoline: the input ended before the line was entered\n";
  const std::string notWritten =
      "zemparoline: the final screen could not be written to standard output\n";
  // Either failure alone gives status 1; both together still give 1, with the input's message
  // first.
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
