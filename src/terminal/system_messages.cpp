/*
 * Builds the error texts and the exit status as plain values; nothing here writes or keeps state,
 * so the caller decides when a message goes out and when the program ends.
 */
#include "terminal/system_messages.hpp"

namespace zemparoline::terminal {
namespace {

constexpr std::string_view kInputEnded =
    "zemparoline: the input ended before the line was entered\n";
constexpr std::string_view kScreenNotWritten =
    "zemparoline: the final screen could not be written to standard output\n";

}  // namespace

std::optional<std::string> sizeRefusal(TerminalSize size, DisplayKind display) {
  // Both dimensions must suffice: a display of 100 columns and 24 rows is refused for its rows
  // alone.
  if (size.rows >= kScreenRows && size.columns >= kScreenColumns) return std::nullopt;
  const std::string_view name =
      display == DisplayKind::ConsoleWindow ? "console window" : "terminal";
  // Lines within 79 columns: they do not wrap on a display just too narrow for the screen.
  return "zemparoline needs a " + std::string(name) + " of at least " +
         std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
         " (columns x rows);\nthis one is " + std::to_string(size.columns) + " x " +
         std::to_string(size.rows) + "\n";
}

std::string creationFailure(std::string_view what, std::uint32_t systemError) {
  return "zemparoline: could not create " + std::string(what) + " (system error " +
         std::to_string(systemError) + ")\n";
}

std::string terminalModesFailure(std::uint32_t systemError) {
  return "zemparoline: could not set the terminal's modes (system error " +
         std::to_string(systemError) + ")\n";
}

EndReport endReport(console::ProgramEnd end, bool screenWritten) {
  // Starts as a success, status 0 and no message; each failure below changes that.
  EndReport report;
  if (end == console::ProgramEnd::InputEnded) {
    report = EndReport{1, std::string(kInputEnded)};
  }
  if (!screenWritten) {
    report.status = 1;
    // Appended, not assigned: when the input ended and the screen was not written either, both
    // lines appear, in that order.
    report.message += kScreenNotWritten;
  }
  return report;
}

}  // namespace zemparoline::terminal
