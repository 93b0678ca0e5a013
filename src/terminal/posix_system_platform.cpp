// The system platform of the POSIX back end: the terminal, opened at the start.
#include <unistd.h>

#include "terminal/posix_io.hpp"
#include "terminal/posix_terminal.hpp"
#include "terminal/system_platform.hpp"

namespace zemparoline::terminal {

bool standardInputIsTerminal() {
  return isTerminal(STDIN_FILENO);
}

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<PosixTerminal>(startTerminal());
}

}  // namespace zemparoline::terminal
