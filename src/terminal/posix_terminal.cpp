// The POSIX terminal as the console's platform: the run's terminal modes, the loop over keys
// and signals, drawing, the clocks and the exit.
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
#include <string>

#include "console/screen.hpp"
#include "terminal/posix_io.hpp"
#include "terminal/posix_locale.hpp"
#include "terminal/posix_signals.hpp"
#include "terminal/screen_text.hpp"
#include "terminal/system_messages.hpp"
#include "terminal/system_platform.hpp"
#include "terminal/terminal_glyphs.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {
namespace {

using console::InputStatus;
using console::MonotonicTime;
using console::TimeOfDay;

// Application cursor keys and keypad transmit mode, for the run.
constexpr std::string_view kKeypadOn = "\x1b[?1h\x1b=";

class PosixTerminal final : public console::Platform {
 public:
  PosixTerminal(bool inputIsTerminal, bool outputIsTerminal, TerminalSize size)
      : outputIsTerminal_(outputIsTerminal), renderer_(glyphBytesOfLocale()) {
    renderer_.resize(size);
    if (inputIsTerminal && ::tcgetattr(STDIN_FILENO, &gSignals.savedModes) == 0) {
      gSignals.modesSaved = 1;
    }
    gSignals.outputIsTerminal = outputIsTerminal_ ? 1 : 0;
    installHandlers();
    enterTerminal();
  }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() override { leaveTerminal(); }

  InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) override {
    if (!typedAhead_.empty()) {
      bytes += typedAhead_;
      typedAhead_.clear();
      return InputStatus::Bytes;
    }
    for (;;) {
      handleSignals();
      if (inputEnded_) return InputStatus::EndOfInput;
      std::array<pollfd, 2> watched{pollfd{STDIN_FILENO, POLLIN, 0},
                                    pollfd{signals_.readEnd(), POLLIN, 0}};
      const int ready = ::poll(watched.data(), watched.size(), pollTimeout(deadline));
      if (ready < 0 && errno != EINTR) return endOfInput();
      if (ready > 0 && watched[0].revents != 0) {
        const std::optional<InputStatus> status = readAvailable(bytes);
        if (status) return *status;
      }
      if (ready == 0 && deadline && monotonicNow() >= *deadline) return InputStatus::TimedOut;
    }
  }

  void present(const console::Screen& screen) override {
    handleSignals();
    shown_ = screen;
    draw();
  }

  MonotonicTime monotonicNow() override { return steadyNow(); }

  TimeOfDay timeOfDay() override {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_nsec / 10'000'000)};
  }

  void bell() override {
    if (outputIsTerminal_) writeAll(STDOUT_FILENO, "\a");
  }

  [[noreturn]] void exitProgram(int status, const console::Screen& finalScreen,
                                std::string_view message) override {
    shown_ = finalScreen;
    bool screenWritten = true;
    if (outputIsTerminal_) {
      leaveTerminal(frame());
    } else {
      // The terminal first: writing the screen may fail, and must not leave it raw.
      leaveTerminal();
      screenWritten = writeAll(STDOUT_FILENO, screenDump(finalScreen));
    }
    const EndReport report = endReport(status, message, screenWritten);
    if (!report.message.empty()) writeAll(STDERR_FILENO, report.message);
    std::exit(report.status);
  }

 private:
  static int pollTimeout(std::optional<MonotonicTime> deadline) {
    if (!deadline) return -1;
    const auto left = *deadline - steadyNow();
    if (left <= MonotonicTime::zero()) return 0;
    // Rounded up, so that the wait never ends before the deadline.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(milliseconds, INT_MAX));
  }

  // Keys typed while the terminal was still in its own mode went through its translation of
  // Enter into a line feed; taken now, they get Enter back, which the line input needs.
  void takeTypedAhead() {
    if ((gSignals.savedModes.c_iflag & ICRNL) == 0) return;
    pollfd watched{STDIN_FILENO, POLLIN, 0};
    std::string bytes;
    while (::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0) {
      if (readAvailable(bytes) != InputStatus::Bytes) break;
    }
    std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    typedAhead_ += bytes;
  }

  std::optional<InputStatus> readAvailable(std::string& bytes) {
    std::array<char, 512> buffer{};
    const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(count));
      return InputStatus::Bytes;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
    return endOfInput();
  }

  InputStatus endOfInput() {
    inputEnded_ = true;
    return InputStatus::EndOfInput;
  }

  void handleSignals() {
    bool redrawNeeded = false;
    // Signals sent while the program was stopped arrive once it continues: take them too.
    for (SignalSet pending = signals_.take(); pending != SignalSet{}; pending = signals_.take()) {
      for (const int ending : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        if (holds(pending, ending)) endBySignal(ending);
      }
      // Whoever had the terminal while the program was stopped may have changed its modes.
      if (holds(pending, SIGCONT)) enterTerminal();
      if (holds(pending, SIGTSTP)) suspend();
      redrawNeeded = redrawNeeded || holds(pending, SIGWINCH) || holds(pending, SIGCONT) ||
                     holds(pending, SIGTSTP);
    }
    if (redrawNeeded) {
      renderer_.resize(terminalSize());
      redrawWhole_ = true;
      draw();
    }
  }

  // Hands the terminal back as it was, stops, and takes it again once continued.
  void suspend() {
    leaveTerminal();
    setHandler(SIGTSTP, SIG_DFL, 0U);
    ::raise(SIGTSTP);
    setHandler(SIGTSTP, recordSignal, SA_RESTART);
    enterTerminal();
  }

  [[noreturn]] void endBySignal(int signalNumber) {
    leaveTerminal();
    dieOf(signalNumber);
  }

  // The bytes that bring the terminal up to date. The first picture and every one after a
  // resize or a stop start from a cleared terminal.
  std::string frame() {
    std::string bytes = redrawWhole_ ? renderer_.redraw(shown_) : renderer_.update(shown_);
    redrawWhole_ = false;
    return bytes;
  }

  void draw() {
    if (!outputIsTerminal_) return;
    const std::string bytes = frame();
    if (!bytes.empty()) writeAll(STDOUT_FILENO, bytes);
  }

  void enterTerminal() {
    gSignals.inTerminal = 1;
    if (gSignals.modesSaved != 0) {
      const termios raw = rawModes(gSignals.savedModes);
      // TCSANOW: keys typed ahead stay in the queue and count.
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      takeTypedAhead();
    }
    if (outputIsTerminal_) writeAll(STDOUT_FILENO, kKeypadOn);
  }

  // The last picture, if any, goes out in the same write as the hand-back.
  void leaveTerminal(std::string lastFrame = {}) {
    if (gSignals.inTerminal == 0) return;
    if (outputIsTerminal_)
      writeAll(STDOUT_FILENO, lastFrame.append(kHandBack.data(), kHandBack.size()));
    if (gSignals.modesSaved != 0) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gSignals.savedModes);
    gSignals.inTerminal = 0;
    redrawWhole_ = true;
  }

  const bool outputIsTerminal_;
  SignalPipe signals_;
  TerminalRenderer renderer_;
  console::Screen shown_;
  bool redrawWhole_ = true;
  bool inputEnded_ = false;
  std::string typedAhead_;
};

}  // namespace

bool standardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

std::unique_ptr<Platform> openSystemPlatform() {
  keepStandardStreamsOpen();
  const bool outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  const TerminalSize size = outputIsTerminal ? terminalSize() : TerminalSize{};
  if (const std::optional<std::string> refusal = sizeRefusal(size)) {
    writeAll(STDERR_FILENO, *refusal);
    std::exit(kRefusedStatus);
  }
  ::tzset();
  return std::make_unique<PosixTerminal>(standardInputIsTerminal(), outputIsTerminal, size);
}

}  // namespace zemparoline::terminal
