#pragma once

#include <string_view>

#include "console/platform.hpp"
#include "console/screen.hpp"

namespace zemparoline::terminal {

// The steps of the end of a run that differ from one back end to the other; endRun puts them in
// the order that every back end keeps.
class RunEndSteps {
 public:
  // Draws the final screen on the terminal and hands the terminal back as it was found, also
  // when the drawing fails. False when the screen could not be drawn.
  virtual bool drawAndHandBack(const console::Screen& finalScreen) = 0;
  // Hands the keyboard's modes back as they were found, drawing nothing.
  virtual void restoreKeyboard() = 0;
  // The final screen as text on standard output; false when it could not all be written.
  virtual bool writeScreenText(std::string_view text) = 0;
  virtual void writeError(std::string_view message) = 0;
  [[noreturn]] virtual void exitProcess(int status) = 0;

 protected:
  RunEndSteps() = default;
  RunEndSteps(const RunEndSteps&) = default;
  RunEndSteps& operator=(const RunEndSteps&) = default;
  ~RunEndSteps() = default;
};

// The end of a run, the same on every back end. On a terminal the final screen is drawn and the
// terminal handed back; elsewhere the terminal is handed back first, since writing the screen
// as text may fail and must not leave the keyboard raw. Then the message, if any, and the
// status: a final screen that did not get out, either way, is reported and is no success.
[[noreturn]] void endRun(RunEndSteps& steps, bool outputIsTerminal, console::ProgramEnd end,
                         const console::Screen& finalScreen);

}  // namespace zemparoline::terminal
