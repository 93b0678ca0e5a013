#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/platform.hpp"
#include "console/screen.hpp"
#include "terminal/posix/posix_locale.hpp"
#include "terminal/posix/posix_signals.hpp"
#include "terminal/run_end.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {

// What the program finds at its start.
struct TerminalStart {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  // Standard output was closed: /dev/null stands in for it, and the final screen reaches no one.
  bool outputClosed = false;
  TerminalSize size;
};

// The standard streams and the terminal's size. Ends the program on a terminal smaller than the
// screen, with a message and status 1.
[[nodiscard]] TerminalStart startTerminal();

// The POSIX terminal as the console's platform: the run's terminal modes, the loop over keys
// and signals, drawing, the clocks and the exit.
class PosixTerminal final : public console::Platform, private RunEndSteps {
 public:
  explicit PosixTerminal(const TerminalStart& start);
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() override;

  console::InputStatus readInput(std::string& bytes,
                                 std::optional<console::MonotonicTime> deadline) override;
  console::InputStatus readQueued(std::string& bytes) override;
  [[nodiscard]] bool inputIsTerminal() const override { return inputIsTerminal_; }
  void present(const console::Screen& screen) override;
  console::MonotonicTime monotonicNow() override;
  console::TimeOfDay timeOfDay() override;
  void bell() override;
  [[noreturn]] void exitProgram(console::ProgramEnd end,
                                const console::Screen& finalScreen) override;

 private:
  bool drawAndHandBack(const console::Screen& finalScreen) override;
  void restoreKeyboard() override;
  bool writeScreenText(std::string_view text) override;
  void writeError(std::string_view message) override;
  [[noreturn]] void exitProcess(int status) override;

  void takeTypedAhead(const termios& modesInForce);
  // One read of what has arrived; `read` receives the count of bytes read.
  std::optional<console::InputStatus> readAvailable(std::string& bytes,
                                                    std::size_t* read = nullptr);
  console::InputStatus endOfInput();
  void handleSignals();
  void suspend();
  [[noreturn]] void endBySignal(int signalNumber);
  [[noreturn]] void endByHangUp();
  std::string frame();
  void draw();
  void enterTerminal();
  [[noreturn]] void refuseModes(int systemError);
  [[noreturn]] void refuse(std::string_view message);
  // False when the last frame and the hand-back could not be written.
  bool leaveTerminal(std::string lastFrame = {});

  const bool inputIsTerminal_;
  const bool outputIsTerminal_;
  const bool outputClosed_;
  // Nothing where the typed bytes are already UTF-8, or do not come from a terminal.
  const std::optional<TypedBytes> typed_;
  SignalPipe signals_;
  TerminalRenderer renderer_;
  console::Screen shown_;
  bool redrawWhole_ = true;
  // The terminal's output is in the run's modes (the keypad's, among them).
  bool outputTaken_ = false;
  bool inputEnded_ = false;
  std::string typedAhead_;
};

}  // namespace zemparoline::terminal
