#include "terminal/run_end.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/screen_text.hpp"
#include "terminal/system_messages.hpp"

namespace zemparoline::terminal {
namespace {

using console::ProgramEnd;

// Carries the status out of exitProcess, which may not return and so can leave only by throwing.
struct Exited {
  int status;
};

// Records the steps in the order taken; the output fails where told.
class RecordedSteps final : public RunEndSteps {
 public:
  // One flag decides both ways of getting the screen out, the drawing and the text.
  explicit RecordedSteps(bool outputWorks) : outputWorks_(outputWorks) {}

  bool drawAndHandBack(const console::Screen& /*finalScreen*/) override {
    steps.emplace_back("draw and hand back");
    return outputWorks_;
  }
  void restoreKeyboard() override { steps.emplace_back("restore the keyboard"); }
  bool writeScreenText(std::string_view text) override {
    steps.emplace_back("screen text");
    screenText = text;
    return outputWorks_;
  }
  // Kept apart from the steps, so the tests compare the message but not its place in the order.
  void writeError(std::string_view message) override { error += message; }
  [[noreturn]] void exitProcess(int status) override { throw Exited{status}; }

  std::vector<std::string> steps;
  std::string screenText;
  std::string error;

 private:
  bool outputWorks_;
};

int endedWith(RecordedSteps& steps, bool outputIsTerminal, ProgramEnd end,
              const console::Screen& screen) {
  try {
    endRun(steps, outputIsTerminal, end, screen);
  } catch (const Exited& exited) {
    return exited.status;
  }
  ADD_FAILURE() << "the run did not end";
  // No test expects -1, so the caller's check of the status fails as well.
  return -1;
}

TEST(RunEnd, ScreenFirstOnATerminalKeyboardFirstElsewhere) {
  console::Screen screen;
  screen.put('7');
  RecordedSteps onTerminal(true);
  EXPECT_EQ(endedWith(onTerminal, true, ProgramEnd::Finished, screen), 0);
  // The whole list is compared: on a terminal the drawing step also hands the terminal back, and a
  // separate keyboard step would fail the test.
  EXPECT_EQ(onTerminal.steps, std::vector<std::string>{"draw and hand back"});
  EXPECT_EQ(onTerminal.error, "");

  RecordedSteps onPipe(true);
  EXPECT_EQ(endedWith(onPipe, false, ProgramEnd::Finished, screen), 0);
  // Elsewhere the keyboard is restored before the text is written.
  EXPECT_EQ(onPipe.steps, (std::vector<std::string>{"restore the keyboard", "screen text"}));
  EXPECT_EQ(onPipe.screenText, screenDump(screen));
}

// A final screen that did not get out is a failure on a terminal as on a pipe, and it is said.
TEST(RunEnd, AFinalScreenNotOutIsReportedEitherWay) {
  const console::Screen screen;
  for (const bool outputIsTerminal : {true, false}) {
    for (const ProgramEnd end : {ProgramEnd::Finished, ProgramEnd::InputEnded}) {
      // Finished gives status 0 when the output works, so the 1 expected here comes from the
      // failed output alone.
      RecordedSteps failing(false);
      EXPECT_EQ(endedWith(failing, outputIsTerminal, end, screen), 1) << outputIsTerminal;
      EXPECT_EQ(failing.error, endReport(end, false).message) << outputIsTerminal;
      // Looks for the words themselves, as the comparison above would also pass if both messages
      // were empty.
      EXPECT_NE(failing.error.find("could not be written"), std::string::npos);
    }
  }
}

TEST(RunEnd, TheInputEndedIsSaid) {
  const console::Screen screen;
  RecordedSteps steps(true);
  // The output works here, so the status 1 comes from the input that ended early.
  EXPECT_EQ(endedWith(steps, false, ProgramEnd::InputEnded, screen), 1);
  EXPECT_EQ(steps.error, "zemparoline: the input ended before the line was entered\n");
}

}  // namespace
}  // namespace zemparoline::terminal
