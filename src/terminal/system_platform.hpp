#pragma once

#include <memory>

#include "console/platform.hpp"

namespace zemparoline::terminal {

using console::Platform;

// The platform of the machine the program runs on: the terminal, or standard input and output
// when they are not terminals. Ends the program itself when it cannot start: on a terminal
// smaller than the screen, with a message and status 1.
[[nodiscard]] std::unique_ptr<Platform> openSystemPlatform();

}  // namespace zemparoline::terminal
