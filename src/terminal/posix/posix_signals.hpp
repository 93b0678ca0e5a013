#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace zemparoline::terminal {

// Plain colours, both key modes off, and the cursor at column 1 of a fresh line under the 25
// rows: row 26, or row 25 after a scroll where the terminal has only 25 rows. Nothing is erased.
inline constexpr std::string_view kHandBack = "\x1b[0m\x1b[?1l\x1b>\x1b[25;1H\r\n";

// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGSYS: each hands the terminal back first.
inline constexpr std::size_t kCrashSignalCount = 6;

// The records the signal handlers use. They exist once per run, are set before any handler is
// installed and, in a handler, are only read.
struct SignalRecords {
  int pipeWriteEnd = -1;
  termios savedModes{};
  volatile sig_atomic_t modesSaved = 0;
  volatile sig_atomic_t outputIsTerminal = 0;
  // Between taking the terminal and handing it back; only then is there anything to restore.
  volatile sig_atomic_t inTerminal = 0;
  // The handlers of the crash signals from before the program's own, in the order in which the
  // program installs its own.
  std::array<struct sigaction, kCrashSignalCount> crashPrevious{};
};
extern SignalRecords gSignals;

// The handler of the signals that the program's loop acts on: it records the signal in the
// signal pipe and does nothing else.
void recordSignal(int signalNumber);

// The flags are unsigned because SA_RESETHAND is the sign bit.
void setHandler(int signalNumber, void (*handler)(int), unsigned flags);

// The recording handlers (of the resize, the stop and the continue, and of every signal whose
// default action would end the process), the crash handlers that hand the terminal back, and
// SIGPIPE ignored.
void installHandlers();

// Dies of the signal as if no handler had been there, so the parent learns the real cause. A
// signal that whoever started the program left ignored cannot kill it; its status is the same.
[[noreturn]] void dieOf(int signalNumber);

// What the program's loop does about the signals that arrived since it last looked. They count
// in the order in which they arrived: a continue after a stop cancels it (the program was never
// stopped), a stop after a continue stands.
struct SignalActions {
  // The first signal that ends the program, or 0; once it is there, the rest no longer matter.
  int endingSignal = 0;
  // Continued: whoever had the terminal meanwhile may have changed its modes.
  bool retakeTerminal = false;
  bool stop = false;
  bool redraw = false;
  friend bool operator==(const SignalActions&, const SignalActions&) = default;
};

// The actions once one more signal has arrived after those that gave `actions`.
[[nodiscard]] SignalActions withSignal(SignalActions actions, int signalNumber);

// The pipe through which the handlers wake the program's loop.
class SignalPipe {
 public:
  SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;
  ~SignalPipe();

  [[nodiscard]] int readEnd() const { return ends_[0]; }
  // The system's error when the pipe could not be made, or 0. Without the pipe the handlers
  // could not wake the loop, and a signal would be lost.
  [[nodiscard]] int failure() const { return failure_; }
  // The signals recorded since the last take, in the order in which they arrived.
  [[nodiscard]] SignalActions take() const;

 private:
  void closeEnds();

  std::array<int, 2> ends_{-1, -1};
  int failure_ = 0;
};

}  // namespace zemparoline::terminal
