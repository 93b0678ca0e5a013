#pragma once

#include <memory>

#include "console/platform.hpp"

namespace zemparoline::console {

// The platform of the machine the program runs on: the terminal, or standard input and output
// when they are not terminals. Ends the program itself when it cannot start.
[[nodiscard]] std::unique_ptr<Platform> openSystemPlatform();

}  // namespace zemparoline::console
