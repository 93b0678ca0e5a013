/*
 * Keeps a grid of character cells and a cursor that moves as codes are written. A code stored in
 * column 80 only marks a wrap as pending, and the row changes when the next code arrives, so
 * filling the last text row does not scroll by itself. Line ends, accepted cursor moves and
 * clearing all drop that mark.
 */
#include "console/screen.hpp"

#include <algorithm>
#include <cstddef>

namespace zemparoline::console {
namespace {

std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

}  // namespace

void Screen::put(std::uint8_t code) {
  if (pendingWrap_) lineEnd();
  cellAt(row_, column_) = Cell{code, colour_};
  if (column_ == kScreenColumns) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void Screen::lineEnd() {
  // Dropping the pending wrap here makes a line end after a full row advance one row, not two.
  pendingWrap_ = false;
  column_ = 1;
  if (row_ < kTextWindowRows) {
    ++row_;
  } else {
    // Row 25 is outside the text window: its line end continues on row 24.
    scrollTextWindow();
    row_ = kTextWindowRows;
  }
}

bool Screen::setCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return false;
  row_ = row;
  column_ = column;
  pendingWrap_ = false;
  return true;
}

void Screen::clear() {
  for (Row& cells : rows_) cells.fill(Cell{' ', colour_});
  row_ = 1;
  column_ = 1;
  pendingWrap_ = false;
}

int Screen::nextCharacterRow() const {
  if (!pendingWrap_) return row_;
  return std::min(row_ + 1, kTextWindowRows);
}

int Screen::roomOnRow() const {
  return pendingWrap_ ? 0 : kScreenColumns + 1 - column_;
}

// Both positions must be on the screen: they are not checked, and 0 would wrap to a huge index.
const Cell& Screen::cell(int row, int column) const {
  return rows_[index(row)][index(column)];
}

Cell& Screen::cellAt(int row, int column) {
  return rows_[index(row)][index(column)];
}

void Screen::scrollTextWindow() {
  const auto textWindowEnd = rows_.begin() + kTextWindowRows;
  // Moving forward is sound for this overlap because the destination starts before the source.
  std::move(rows_.begin() + 1, textWindowEnd, rows_.begin());
  rows_[index(kTextWindowRows)].fill(Cell{' ', colour_});
}

}  // namespace zemparoline::console
