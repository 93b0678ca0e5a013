#include "terminal/posix/posix_signals.hpp"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace zemparoline::terminal {

SignalRecords gSignals;

namespace {

// The signals that the loop acts on without ending the program.
constexpr std::array kLoopSignals = {SIGWINCH, SIGTSTP, SIGCONT};
// Every signal whose default action ends the process, apart from the crash signals, SIGKILL,
// which no program can catch, and SIGPIPE, which is ignored: each hands the terminal back, then
// ends the program by that signal. The real-time signals, numbered only at run time, join them.
// Those beyond POSIX.1-2008's base, or beyond Linux, are used where the system has them.
constexpr std::array kEndingSignals = {
    SIGTERM,   SIGHUP, SIGQUIT, SIGINT, SIGUSR1, SIGUSR2, SIGALRM,
#ifdef SIGTRAP
    SIGTRAP,
#endif
#ifdef SIGVTALRM
    SIGVTALRM,
#endif
#ifdef SIGPROF
    SIGPROF,
#endif
#ifdef SIGXCPU
    SIGXCPU,
#endif
#ifdef SIGXFSZ
    SIGXFSZ,
#endif
#if defined(SIGIO)
    SIGIO,
#elif defined(SIGPOLL)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
static_assert(kCrashSignals.size() == kCrashSignalCount);

// Async-signal-safe: a saved termios and write() only.
void restoreTerminalInHandler() {
  if (gSignals.inTerminal == 0) return;
  if (gSignals.outputIsTerminal != 0) {
    [[maybe_unused]] const ssize_t written =
        ::write(STDOUT_FILENO, kHandBack.data(), kHandBack.size());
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

void setHandlerKeepingPrevious(int signalNumber, void (*handler)(int), unsigned flags,
                               struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(flags);
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, previous);
}

bool isRealTime(int signalNumber) {
  return signalNumber >= SIGRTMIN && signalNumber <= SIGRTMAX;
}

bool isEnding(int signalNumber) {
  return std::find(kEndingSignals.begin(), kEndingSignals.end(), signalNumber) !=
             kEndingSignals.end() ||
         isRealTime(signalNumber);
}

// A signal ignored by whoever started the program (nohup, a shell without job control) stays
// ignored.
void recordUnlessIgnored(int signalNumber) {
  if (!isIgnored(signalNumber)) setHandler(signalNumber, recordSignal, SA_RESTART);
}

// The flags of a descriptor are set one by one: creating it with them at once is not POSIX.
bool closeOnExecNonBlocking(int fd) {
  const int statusFlags = ::fcntl(fd, F_GETFL);
  return ::fcntl(fd, F_SETFD, FD_CLOEXEC) != -1 && statusFlags != -1 &&
         ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) != -1;
}

}  // namespace

void recordSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds enough to wake the program.
  [[maybe_unused]] const ssize_t written = ::write(gSignals.pipeWriteEnd, &byte, 1);
  errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int), unsigned flags) {
  setHandlerKeepingPrevious(signalNumber, handler, flags, nullptr);
}

void installHandlers() {
  for (const int signalNumber : kLoopSignals) recordUnlessIgnored(signalNumber);
  for (const int signalNumber : kEndingSignals) recordUnlessIgnored(signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    recordUnlessIgnored(signalNumber);
  }
  for (std::size_t index = 0; index < kCrashSignals.size(); ++index) {
    // An ignored one sent from outside would otherwise hand the terminal back while the
    // program goes on.
    if (isIgnored(kCrashSignals[index])) continue;
    setHandlerKeepingPrevious(kCrashSignals[index], onCrash, SA_RESETHAND | SA_NODEFER,
                              &gSignals.crashPrevious[index]);
  }
  // A reader that has gone away shows as a failed write, which the end can report, instead of
  // a death that would leave the terminal raw.
  setHandler(SIGPIPE, SIG_IGN, 0U);
}

void dieOf(int signalNumber) {
  if (!isIgnored(signalNumber)) {
    setHandler(signalNumber, SIG_DFL, 0U);
    sigset_t only{};
    ::sigemptyset(&only);
    ::sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
  }
  ::_exit(128 + signalNumber);
}

SignalActions withSignal(SignalActions actions, int signalNumber) {
  if (actions.endingSignal != 0) return actions;
  if (isEnding(signalNumber)) return SignalActions{.endingSignal = signalNumber};
  if (signalNumber == SIGTSTP) {
    actions.stop = true;
    actions.redraw = true;
  } else if (signalNumber == SIGCONT) {
    actions.stop = false;
    actions.retakeTerminal = true;
    actions.redraw = true;
  } else if (signalNumber == SIGWINCH) {
    actions.redraw = true;
  }
  return actions;
}

SignalPipe::SignalPipe() {
  if (::pipe(ends_.data()) != 0 || !closeOnExecNonBlocking(ends_[0]) ||
      !closeOnExecNonBlocking(ends_[1])) {
    failure_ = errno;
    closeEnds();
  }
  gSignals.pipeWriteEnd = ends_[1];
}

SignalPipe::~SignalPipe() {
  gSignals.pipeWriteEnd = -1;
  closeEnds();
}

void SignalPipe::closeEnds() {
  for (int& end : ends_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

SignalActions SignalPipe::take() const {
  SignalActions actions;
  std::array<unsigned char, 64> bytes{};
  ssize_t count = 0;
  while ((count = ::read(ends_[0], bytes.data(), bytes.size())) > 0) {
    for (ssize_t index = 0; index < count; ++index) {
      actions = withSignal(actions, bytes[static_cast<std::size_t>(index)]);
    }
  }
  return actions;
}

}  // namespace zemparoline::terminal
