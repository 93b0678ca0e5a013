#pragma once

// The screen as cells of the Windows console, kept apart from the system's headers so that it is
// tested on any machine.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/screen.hpp"

namespace zemparoline::terminal::windows {

// A cell as the console stores it: a UTF-16 character and the attribute of the text screen,
// foreground in the low four bits and background in the high four.
struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attributes = 0x07;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

[[nodiscard]] ConsoleCell consoleCell(const console::Cell& cell);

// The cells of one row from a column on, both from 1: one write to the console.
struct CellRun {
  int row = 1;
  int firstColumn = 1;
  std::vector<ConsoleCell> cells;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// What the console shows of the screen, and the writes that bring it up to date: for each row
// that changed, its cells from the first to the last that changed.
class ConsoleCanvas {
 public:
  // After a clear or a resize: the next update writes every cell.
  void forget();
  [[nodiscard]] std::vector<CellRun> update(const console::Screen& screen);

 private:
  using Row = std::array<std::optional<ConsoleCell>, console::kScreenColumns>;
  std::array<Row, console::kScreenRows> shown_{};
};

}  // namespace zemparoline::terminal::windows
