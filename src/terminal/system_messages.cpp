#include "terminal/system_messages.hpp"

namespace zemparoline::terminal {
namespace {

constexpr std::string_view kScreenNotWritten =
    "zemparoline: the final screen could not be written to standard output";

}  // namespace

std::optional<std::string> sizeRefusal(TerminalSize size) {
  if (size.rows >= kScreenRows && size.columns >= kScreenColumns) return std::nullopt;
  return "zemparoline needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kScreenRows) + " (columns x rows); this one is " +
         std::to_string(size.columns) + " x " + std::to_string(size.rows) + "\n";
}

EndReport endReport(int status, std::string_view message, bool screenWritten) {
  EndReport report{status, std::string(message)};
  if (!screenWritten) {
    if (!report.message.empty()) report.message += '\n';
    report.message += kScreenNotWritten;
    if (report.status == 0) report.status = 1;
  }
  if (!report.message.empty() && report.message.back() != '\n') report.message += '\n';
  return report;
}

}  // namespace zemparoline::terminal
