/*
 * Small wrappers over POSIX calls for writing, standard streams, terminal state and time, each
 * turning the system's result into a plain value for its caller.
 */
#include "terminal/posix/posix_io.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace zemparoline::terminal {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      // A short write keeps the rest: 4 of 10 bytes gone leaves 6 for the next turn.
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      // A full non-blocking descriptor is waited on without limit; retrying write at once would
      // spin.
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool keepStandardStreamsOpen() {
  bool outputClosed = false;
  // Lowest first, because open gives the lowest free number: with 0 filled, a closed 1 gets
  // exactly 1.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    outputClosed = outputClosed || fd == STDOUT_FILENO;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
  return outputClosed;
}

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

std::optional<std::size_t> queuedBytes(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
  int count = 0;
  if (::ioctl(fd, FIONREAD, &count) != 0 || count < 0) return std::nullopt;
  return static_cast<std::size_t>(count);
}

console::MonotonicTime steadyNow() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

TerminalSize terminalSize() {
  winsize size{};
  // Zero rows or columns counts as an unknown size, even when the call succeeds.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return TerminalSize{};
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

termios rawModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF |
                                          IXANY | PARMRK | INPCK);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  // A read returns as soon as one byte is there, with no timer.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace zemparoline::terminal
