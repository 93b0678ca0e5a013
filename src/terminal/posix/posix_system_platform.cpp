// The system platform of the POSIX back end. Apart from this file the back end builds without
// the GNU extensions; the C++20 <memory> of the GNU library needs them, so this file makes no
// call to the system of its own.
#include "terminal/posix/posix_terminal.hpp"
#include "terminal/system_platform.hpp"

namespace zemparoline::terminal {

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<PosixTerminal>(startTerminal());
}

}  // namespace zemparoline::terminal
