#include "terminal/posix/posix_terminal.hpp"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "console/deadline.hpp"
#include "terminal/posix/posix_io.hpp"
#include "terminal/system_messages.hpp"
#include "terminal/terminal_glyphs.hpp"

namespace zemparoline::terminal {

using console::InputStatus;
using console::MonotonicTime;
using console::TimeOfDay;

namespace {

// Application cursor keys and keypad transmit mode, for the run.
constexpr std::string_view kKeypadOn = "\x1b[?1h\x1b=";

constexpr std::size_t kReadSize = 512;
// What is taken as queued where there is no queue to count (a file) or the system cannot tell:
// 64 reads.
constexpr std::size_t kUnknownQueue = 64 * kReadSize;

// poll() waits without a limit for -1.
int pollTimeout(std::optional<MonotonicTime> deadline) {
  return static_cast<int>(console::waitMilliseconds(deadline, steadyNow(), INT_MAX).value_or(-1));
}

}  // namespace

TerminalStart startTerminal() {
  TerminalStart start;
  start.outputClosed = keepStandardStreamsOpen();
  start.inputIsTerminal = isTerminal(STDIN_FILENO);
  start.outputIsTerminal = isTerminal(STDOUT_FILENO);
  start.size = start.outputIsTerminal ? terminalSize() : TerminalSize{};
  if (const std::optional<std::string> refusal = sizeRefusal(start.size)) {
    writeAll(STDERR_FILENO, *refusal);
    std::exit(kRefusedStatus);
  }
  ::tzset();
  return start;
}

PosixTerminal::PosixTerminal(const TerminalStart& start)
    : inputIsTerminal_(start.inputIsTerminal),
      outputIsTerminal_(start.outputIsTerminal),
      outputClosed_(start.outputClosed),
      typed_(inputIsTerminal_ ? typedBytesOfLocale() : std::nullopt),
      // Only a terminal is drawn on; anywhere else the final screen goes out as UTF-8 text.
      renderer_(outputIsTerminal_ ? glyphBytesOfLocale() : GlyphBytes{}) {
  // Nothing of the terminal has been touched yet.
  if (signals_.failure() != 0) {
    refuse(creationFailure("the pipe for the signals",
                           static_cast<std::uint32_t>(signals_.failure())));
  }
  renderer_.resize(start.size);
  if (inputIsTerminal_ && ::tcgetattr(STDIN_FILENO, &gSignals.savedModes) == 0) {
    gSignals.modesSaved = 1;
  }
  gSignals.outputIsTerminal = outputIsTerminal_ ? 1 : 0;
  installHandlers();
  enterTerminal();
}

PosixTerminal::~PosixTerminal() {
  leaveTerminal();
}

InputStatus PosixTerminal::readInput(std::string& bytes, std::optional<MonotonicTime> deadline) {
  for (;;) {
    handleSignals();
    // Taking the terminal again after a stop takes the keys typed meanwhile: they come first.
    if (!typedAhead_.empty()) {
      bytes += typedAhead_;
      typedAhead_.clear();
      return InputStatus::Bytes;
    }
    if (inputEnded_) return InputStatus::EndOfInput;
    std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                  pollfd{signals_.readEnd(), POLLIN, 0}};
    const int ready = ::poll(watched.data(), watched.size(), pollTimeout(deadline));
    if (ready < 0 && errno != EINTR) return endOfInput();
    // Signals before the input: a terminal that hangs up ends its input as SIGHUP arrives.
    if (ready > 0 && watched[1].revents != 0) continue;
    if (ready > 0 && watched[0].revents != 0) {
      const std::optional<InputStatus> status = readAvailable(bytes);
      if (status) return *status;
    }
    if (ready == 0 && deadline && monotonicNow() >= *deadline) return InputStatus::TimedOut;
  }
}

// Queued: the keys taken when the terminal was taken again, and what the terminal's input queue
// or the pipe holds at the call, read to that count; a writer that goes on meanwhile adds
// nothing to it.
InputStatus PosixTerminal::readQueued(std::string& bytes) {
  handleSignals();
  const std::size_t before = bytes.size();
  bytes += typedAhead_;
  typedAhead_.clear();
  std::size_t left = inputEnded_ ? 0 : queuedBytes(STDIN_FILENO).value_or(kUnknownQueue);
  pollfd watched{STDIN_FILENO, POLLIN, 0};
  while (left > 0 && ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0) {
    std::size_t read = 0;
    if (readAvailable(bytes, &read) != InputStatus::Bytes) break;
    left -= std::min(left, read);
  }
  if (bytes.size() > before) return InputStatus::Bytes;
  return inputEnded_ ? InputStatus::EndOfInput : InputStatus::TimedOut;
}

void PosixTerminal::present(const console::Screen& screen) {
  handleSignals();
  shown_ = screen;
  draw();
}

MonotonicTime PosixTerminal::monotonicNow() {
  return steadyNow();
}

TimeOfDay PosixTerminal::timeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10'000'000)};
}

void PosixTerminal::bell() {
  if (outputIsTerminal_) writeAll(STDOUT_FILENO, "\a");
}

void PosixTerminal::exitProgram(console::ProgramEnd end, const console::Screen& finalScreen) {
  endRun(*this, outputIsTerminal_, end, finalScreen);
}

bool PosixTerminal::drawAndHandBack(const console::Screen& finalScreen) {
  shown_ = finalScreen;
  return leaveTerminal(frame());
}

void PosixTerminal::restoreKeyboard() {
  leaveTerminal();
}

bool PosixTerminal::writeScreenText(std::string_view text) {
  return !outputClosed_ && writeAll(STDOUT_FILENO, text);
}

void PosixTerminal::writeError(std::string_view message) {
  writeAll(STDERR_FILENO, message);
}

void PosixTerminal::exitProcess(int status) {
  std::exit(status);
}

// Keys typed while the terminal was in a mode that translates Enter into a line feed (its own
// mode, before the start or while stopped by a stop that handed it back) went through that
// translation; taken now, they get Enter back, which the line input needs. Keys typed while the
// modes stayed raw (a bare SIGSTOP) are left as they are: a line feed there is Ctrl+J.
void PosixTerminal::takeTypedAhead(const termios& modesInForce) {
  if ((modesInForce.c_iflag & ICRNL) == 0) return;
  pollfd watched{STDIN_FILENO, POLLIN, 0};
  std::string bytes;
  while (::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0) {
    if (readAvailable(bytes) != InputStatus::Bytes) break;
  }
  std::replace(bytes.begin(), bytes.end(), '\n', '\r');
  typedAhead_ += bytes;
}

std::optional<InputStatus> PosixTerminal::readAvailable(std::string& bytes, std::size_t* read) {
  std::array<char, kReadSize> buffer{};
  const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count > 0) {
    if (read != nullptr) *read = static_cast<std::size_t>(count);
    appendTyped(bytes, std::string_view(buffer.data(), static_cast<std::size_t>(count)), typed_);
    return InputStatus::Bytes;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
  // Raw mode has no key that ends the input: a terminal's input ends when it hangs up.
  if (inputIsTerminal_) endByHangUp();
  return endOfInput();
}

InputStatus PosixTerminal::endOfInput() {
  inputEnded_ = true;
  return InputStatus::EndOfInput;
}

void PosixTerminal::handleSignals() {
  bool redrawNeeded = false;
  // Signals sent while the program was stopped arrive once it continues: take them too.
  for (SignalActions actions = signals_.take(); actions != SignalActions{};
       actions = signals_.take()) {
    if (actions.endingSignal != 0) endBySignal(actions.endingSignal);
    if (actions.retakeTerminal) enterTerminal();
    if (actions.stop) suspend();
    redrawNeeded = redrawNeeded || actions.redraw;
  }
  if (redrawNeeded) {
    renderer_.resize(terminalSize());
    redrawWhole_ = true;
    draw();
  }
}

// Hands the terminal back as it was, stops, and takes it again once continued.
void PosixTerminal::suspend() {
  leaveTerminal();
  setHandler(SIGTSTP, SIG_DFL, 0U);
  ::raise(SIGTSTP);
  setHandler(SIGTSTP, recordSignal, SA_RESTART);
  enterTerminal();
}

void PosixTerminal::endBySignal(int signalNumber) {
  leaveTerminal();
  dieOf(signalNumber);
}

// Whether SIGHUP has reached the program yet or not (whoever started it may ignore it), the
// terminal has gone.
void PosixTerminal::endByHangUp() {
  endBySignal(SIGHUP);
}

// The bytes that bring the terminal up to date. The first picture and every one after a
// resize or a stop start from a cleared terminal.
std::string PosixTerminal::frame() {
  std::string bytes = redrawWhole_ ? renderer_.redraw(shown_) : renderer_.update(shown_);
  redrawWhole_ = false;
  return bytes;
}

void PosixTerminal::draw() {
  if (!outputIsTerminal_) return;
  const std::string bytes = frame();
  if (!bytes.empty()) writeAll(STDOUT_FILENO, bytes);
}

void PosixTerminal::enterTerminal() {
  gSignals.inTerminal = 1;
  if (gSignals.modesSaved != 0) {
    termios inForce = gSignals.savedModes;
    ::tcgetattr(STDIN_FILENO, &inForce);
    const termios raw = rawModes(gSignals.savedModes);
    // TCSANOW: keys typed ahead stay in the queue and count.
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) refuseModes(errno);
    takeTypedAhead(inForce);
  }
  if (outputIsTerminal_) {
    writeAll(STDOUT_FILENO, kKeypadOn);
    outputTaken_ = true;
  }
}

// Without its modes the program would run with the keys echoed and edited by the terminal, and
// Ctrl+C would kill it: it ends instead, with the terminal as it was (a failed change may have
// made part of it). At the start nothing has been drawn, and nothing is handed back.
void PosixTerminal::refuseModes(int systemError) {
  if (outputTaken_) {
    leaveTerminal();
  } else {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSignals.savedModes);
    gSignals.inTerminal = 0;
  }
  refuse(terminalModesFailure(static_cast<std::uint32_t>(systemError)));
}

void PosixTerminal::refuse(std::string_view message) {
  writeAll(STDERR_FILENO, message);
  std::exit(kRefusedStatus);
}

// The last picture, if any, goes out in the same write as the hand-back.
bool PosixTerminal::leaveTerminal(std::string lastFrame) {
  if (gSignals.inTerminal == 0) return true;
  const bool written =
      !outputIsTerminal_ ||
      writeAll(STDOUT_FILENO, lastFrame.append(kHandBack.data(), kHandBack.size()));
  if (gSignals.modesSaved != 0) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gSignals.savedModes);
  gSignals.inTerminal = 0;
  outputTaken_ = false;
  redrawWhole_ = true;
  return written;
}

}  // namespace zemparoline::terminal
