#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {

// The status of a start refused for the size of the terminal or the console window.
inline constexpr int kRefusedStatus = 1;

// The message for the error stream when the terminal or the console window is smaller than the
// screen; nothing when the screen fits.
[[nodiscard]] std::optional<std::string> sizeRefusal(TerminalSize size);

// The end of a run whose final screen was to go out as text: a screen that could not be written
// is reported and is not a success.
struct EndReport {
  int status = 0;
  // For the error stream, ending in a line feed; empty when there is nothing to say.
  std::string message;
};

[[nodiscard]] EndReport endReport(int status, std::string_view message, bool screenWritten);

}  // namespace zemparoline::terminal
