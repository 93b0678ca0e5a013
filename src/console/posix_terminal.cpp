// The only code that talks to the operating system: terminal modes, signals, reads and
// writes, the clocks and the exit.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>

#include "console/screen.hpp"
#include "console/screen_text.hpp"
#include "console/system_platform.hpp"
#include "console/terminal_glyphs.hpp"
#include "console/terminal_renderer.hpp"

namespace zemparoline::console {
namespace {

// Application cursor keys and keypad transmit mode, for the run.
constexpr std::string_view kKeypadOn = "\x1b[?1h\x1b=";
// Plain colours, both key modes off, and the cursor at column 1 of a fresh line under the 25
// rows: row 26, or row 25 after a scroll where the terminal has only 25 rows. Nothing is erased.
constexpr char kHandBack[] = "\x1b[0m\x1b[?1l\x1b>\x1b[25;1H\r\n";
constexpr std::string_view kScreenNotWritten =
    "zemparoline: the final screen could not be written to standard output";

constexpr std::array kRecordedSignals = {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM,
                                         SIGHUP,   SIGQUIT, SIGINT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

// The records the signal handlers use. They exist once per run, are set before any handler is
// installed and, in a handler, are only read.
struct SignalRecords {
  int pipeWriteEnd = -1;
  termios savedModes{};
  volatile sig_atomic_t modesSaved = 0;
  volatile sig_atomic_t drawing = 0;
  // Between taking the terminal and handing it back; only then is there anything to restore.
  volatile sig_atomic_t inTerminal = 0;
  // The handlers of kCrashSignals, in that order, from before the program's own: each is
  // recorded as the program's handler of its signal is installed.
  std::array<struct sigaction, kCrashSignals.size()> crashPrevious{};
};
SignalRecords gSignals;

void recordSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds enough to wake the program.
  [[maybe_unused]] const ssize_t written = ::write(gSignals.pipeWriteEnd, &byte, 1);
  errno = savedErrno;
}

// Async-signal-safe: a saved termios and write() only.
void restoreTerminalInHandler() {
  if (gSignals.inTerminal == 0) return;
  if (gSignals.drawing != 0) {
    [[maybe_unused]] const ssize_t written =
        ::write(STDOUT_FILENO, kHandBack, sizeof kHandBack - 1);
  }
  if (gSignals.modesSaved != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSignals.savedModes);
}

void onCrash(int signalNumber) {
  restoreTerminalInHandler();
  // Whoever handled the signal before (the default, or a sanitizer) takes it from here.
  for (std::size_t index = 0; index < kCrashSignals.size(); ++index) {
    if (kCrashSignals[index] == signalNumber) {
      ::sigaction(signalNumber, &gSignals.crashPrevious[index], nullptr);
    }
  }
  ::raise(signalNumber);
}

bool isIgnored(int signalNumber) {
  struct sigaction current {};
  ::sigaction(signalNumber, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// The flags are unsigned because SA_RESETHAND is the sign bit.
void setHandler(int signalNumber, void (*handler)(int), unsigned flags,
                struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(flags);
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, previous);
}

void installHandlers() {
  for (const int signalNumber : kRecordedSignals) {
    // A signal ignored by whoever started the program (nohup, a shell without job control)
    // stays ignored.
    if (isIgnored(signalNumber)) continue;
    setHandler(signalNumber, recordSignal, SA_RESTART);
  }
  for (std::size_t index = 0; index < kCrashSignals.size(); ++index) {
    // An ignored one sent from outside would otherwise hand the terminal back while the
    // program goes on.
    if (isIgnored(kCrashSignals[index])) continue;
    setHandler(kCrashSignals[index], onCrash, SA_RESETHAND | SA_NODEFER,
               &gSignals.crashPrevious[index]);
  }
  // A reader that has gone away shows as a failed write, which the end can report, instead of
  // a death that would leave the terminal raw.
  setHandler(SIGPIPE, SIG_IGN, 0U);
}

// Dies of the signal as if no handler had been there, so the parent learns the real cause.
[[noreturn]] void dieOf(int signalNumber) {
  setHandler(signalNumber, SIG_DFL, 0U);
  sigset_t only{};
  ::sigemptyset(&only);
  ::sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);
}

// False when the bytes could not all be written: the terminal or the reader is gone.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

// A program started with a standard stream closed would find its own files on those numbers
// (the signal pipe as its input, say); /dev/null takes their place first.
void keepStandardStreamsOpen() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

// The clock of the deadlines: monotonic, from an arbitrary start.
MonotonicTime steadyNow() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

// The size of the terminal on standard output; a terminal that does not know it is taken to be
// large enough.
TerminalSize terminalSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return TerminalSize{};
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

bool namesUtf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// The locale's name as setlocale would pick it, for a locale that is named but not installed.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::optional<std::string> asciiOnly(char32_t glyph) {
  if (glyph >= U' ' && glyph < U'\u007F') return std::string(1, static_cast<char>(glyph));
  return std::nullopt;
}

// The glyphs in the character set of the user's locale, without touching the program's own
// locale.
GlyphBytes glyphBytesOfLocale() {
  const locale_t userLocale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (userLocale == static_cast<locale_t>(nullptr)) {
    return namesUtf8(localeName()) ? utf8GlyphBytes() : encodedGlyphBytes(asciiOnly);
  }
  GlyphBytes glyphs;
  if (std::strcmp(::nl_langinfo_l(CODESET, userLocale), "UTF-8") == 0) {
    glyphs = utf8GlyphBytes();
  } else {
    const locale_t previous = ::uselocale(userLocale);
    glyphs = encodedGlyphBytes([](char32_t glyph) -> std::optional<std::string> {
      std::array<char, MB_LEN_MAX> bytes{};
      std::mbstate_t state{};
      const std::size_t length = std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state);
      if (length == static_cast<std::size_t>(-1)) return std::nullopt;
      return std::string(bytes.data(), length);
    });
    ::uselocale(previous);
  }
  ::freelocale(userLocale);
  return glyphs;
}

// Raw mode for the keys: no echo, no line editing, no signals from keys, no flow control, no
// carriage return translation. Output processing stays as it was.
termios rawModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF |
                                          IXANY | PARMRK | INPCK);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

using SignalSet = std::array<bool, 65>;

bool holds(const SignalSet& signals, int signalNumber) {
  return signals[static_cast<std::size_t>(signalNumber)];
}

class SignalPipe {
 public:
  SignalPipe() {
    if (::pipe2(ends_.data(), O_CLOEXEC | O_NONBLOCK) != 0) ends_ = {-1, -1};
    gSignals.pipeWriteEnd = ends_[1];
  }
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;
  ~SignalPipe() {
    gSignals.pipeWriteEnd = -1;
    for (const int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }

  [[nodiscard]] int readEnd() const { return ends_[0]; }

  // The signals recorded since the last call, each once.
  [[nodiscard]] SignalSet take() const {
    SignalSet seen{};
    std::array<unsigned char, 64> bytes{};
    ssize_t count = 0;
    while ((count = ::read(ends_[0], bytes.data(), bytes.size())) > 0) {
      for (ssize_t index = 0; index < count; ++index) {
        seen[std::min<std::size_t>(bytes[static_cast<std::size_t>(index)], 64)] = true;
      }
    }
    return seen;
  }

 private:
  std::array<int, 2> ends_{-1, -1};
};

class PosixTerminal final : public Platform {
 public:
  PosixTerminal(bool inputIsTerminal, bool outputIsTerminal, TerminalSize size)
      : outputIsTerminal_(outputIsTerminal), renderer_(glyphBytesOfLocale()) {
    renderer_.resize(size);
    if (inputIsTerminal && ::tcgetattr(STDIN_FILENO, &gSignals.savedModes) == 0) {
      gSignals.modesSaved = 1;
    }
    gSignals.drawing = outputIsTerminal_ ? 1 : 0;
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

  void present(const Screen& screen) override {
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

  [[noreturn]] void exitProgram(int status, const Screen& finalScreen,
                                std::string_view message) override {
    shown_ = finalScreen;
    std::string report(message);
    if (outputIsTerminal_) {
      leaveTerminal(frame());
    } else {
      // The terminal first: writing the screen may fail, and must not leave it raw.
      leaveTerminal();
      if (!writeAll(STDOUT_FILENO, screenDump(finalScreen))) {
        if (!report.empty()) report += '\n';
        report += kScreenNotWritten;
        if (status == 0) status = 1;
      }
    }
    if (!report.empty()) {
      if (report.back() != '\n') report += '\n';
      writeAll(STDERR_FILENO, report);
    }
    std::exit(status);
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
    if (outputIsTerminal_) writeAll(STDOUT_FILENO, lastFrame.append(kHandBack));
    if (gSignals.modesSaved != 0) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gSignals.savedModes);
    gSignals.inTerminal = 0;
    redrawWhole_ = true;
  }

  const bool outputIsTerminal_;
  SignalPipe signals_;
  TerminalRenderer renderer_;
  Screen shown_;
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
  if (size.rows < kScreenRows || size.columns < kScreenColumns) {
    const std::string message =
        "zemparoline needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
        std::to_string(kScreenRows) + " (columns x rows); this one is " +
        std::to_string(size.columns) + " x " + std::to_string(size.rows) + "\n";
    writeAll(STDERR_FILENO, message);
    std::exit(1);
  }
  ::tzset();
  return std::make_unique<PosixTerminal>(standardInputIsTerminal(), outputIsTerminal, size);
}

}  // namespace zemparoline::console
