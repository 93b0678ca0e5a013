/*
 * Takes a run to its exit through the back end's steps, carrying one result along, whether the
 * final screen got out, because the message and the status depend on it.
 */
#include "terminal/run_end.hpp"

#include <cstdlib>

#include "terminal/screen_text.hpp"
#include "terminal/system_messages.hpp"

namespace zemparoline::terminal {

void endRun(RunEndSteps& steps, bool outputIsTerminal, console::ProgramEnd end,
            const console::Screen& finalScreen) {
  bool screenOut = false;
  if (outputIsTerminal) {
    screenOut = steps.drawAndHandBack(finalScreen);
  } else {
    steps.restoreKeyboard();
    screenOut = steps.writeScreenText(screenDump(finalScreen));
  }
  // With screenOut false the status is 1, whatever the end was.
  const EndReport report = endReport(end, screenOut);
  if (!report.message.empty()) steps.writeError(report.message);
  steps.exitProcess(report.status);
  std::abort();  // a back end whose exit comes back is broken
}

}  // namespace zemparoline::terminal
