#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {

// The status of a start refused for the size of the terminal or the console window, or for
// something the system would not give.
inline constexpr int kRefusedStatus = 1;

// What the screen is shown in, as the messages name it.
enum class DisplayKind : std::uint8_t { Terminal, ConsoleWindow };

// The message for the error stream when the terminal or the console window is smaller than the
// screen, in lines that fit on the one it refuses; nothing when the screen fits.
[[nodiscard]] std::optional<std::string> sizeRefusal(TerminalSize size,
                                                     DisplayKind display = DisplayKind::Terminal);

// The message for the error stream when the system would not create what the run needs:
// `what` names it, `systemError` is the system's code for the failure.
[[nodiscard]] std::string creationFailure(std::string_view what, std::uint32_t systemError);

// The message for the error stream when the terminal would not take the modes the program runs
// in (its keys one by one, unechoed).
[[nodiscard]] std::string terminalModesFailure(std::uint32_t systemError);

// The exit status and the message of the end of a run: a final screen that could not be shown
// or written is reported and is not a success.
struct EndReport {
  int status = 0;
  // For the error stream, each line ending in a line feed; empty when there is nothing to say.
  std::string message;
  friend bool operator==(const EndReport&, const EndReport&) = default;
};

[[nodiscard]] EndReport endReport(console::ProgramEnd end, bool screenWritten);

}  // namespace zemparoline::terminal
