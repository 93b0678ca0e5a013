/*
 * Translates screen cells into console cells and compares them with a remembered copy, so that an
 * update returns only the stretches of rows to write.
 */
#include "terminal/windows/windows_cells.hpp"

#include <cstddef>

#include "console/charset.hpp"

namespace zemparoline::terminal::windows {
namespace {

std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

}  // namespace

ConsoleCell consoleCell(const console::Cell& cell) {
  const char32_t glyph = console::glyphOf(cell.code);
  // Every glyph of the set lies in the first plane, which one UTF-16 unit holds.
  const char16_t character = glyph <= 0xFFFF ? static_cast<char16_t>(glyph) : u'?';
  // Masked to four bits each, so neither colour spills into the other: foreground 7 on background
  // 1 gives 0x17.
  const auto attributes = static_cast<std::uint16_t>((cell.colour.foreground & 0x0F) |
                                                     (cell.colour.background & 0x0F) << 4);
  return ConsoleCell{character, attributes};
}

void ConsoleCanvas::forget() {
  // An empty optional equals no cell, so the next comparison finds every column changed.
  for (Row& row : shown_) row.fill(std::nullopt);
}

std::vector<CellRun> ConsoleCanvas::update(const console::Screen& screen) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    Row& shown = shown_[index(row)];
    // Columns count from 1, so 0 means no change found yet.
    int first = 0;
    int last = 0;
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      if (shown[index(column)] == consoleCell(screen.cell(row, column))) continue;
      if (first == 0) first = column;
      last = column;
    }
    if (first == 0) continue;
    CellRun run{row, first, {}};
    // Changes in columns 3 and 7 alone give one run of five cells. They are recorded as shown
    // here, before the caller writes them: a run left unwritten is not offered again until its
    // cells change or forget() is called.
    for (int column = first; column <= last; ++column) {
      const ConsoleCell cell = consoleCell(screen.cell(row, column));
      run.cells.push_back(cell);
      shown[index(column)] = cell;
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace zemparoline::terminal::windows
