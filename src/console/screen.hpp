#pragma once

#include <array>
#include <cstdint>

namespace zemparoline::console {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Rows 1 to 24 scroll; row 25 stays put.
inline constexpr int kTextWindowRows = 24;

// A colour attribute. Foreground and background, 0 to 15 each.
struct Colour {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Cell {
  std::uint8_t code = ' ';
  Colour colour;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// How the cursor is drawn: larger while the line input inserts, as on the PC's console.
enum class CursorShape : std::uint8_t { Overwrite, Insert };

// The text screen: cells, the cursor and its pending wrap and shape, the current colour.
// Positions are (row, column), both from 1.
class Screen {
 public:
  Screen() = default;

  // Places one character at the cursor and moves on; after column 80 the cursor waits in
  // the pending-wrap state, and the next character first goes to the next row.
  void put(std::uint8_t code);
  // Column 1 of the next row; on row 24 or 25 the text window scrolls and the cursor is on row 24.
  void lineEnd();
  // Returns false and leaves the cursor alone for a position off the screen.
  bool setCursor(int row, int column);
  // Every row, row 25 included, blank in the current colour; cursor to (1, 1).
  void clear();
  void setForeground(std::uint8_t foreground) { colour_.foreground = foreground; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }

  [[nodiscard]] int row() const { return row_; }
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] bool pendingWrap() const { return pendingWrap_; }
  [[nodiscard]] CursorShape cursorShape() const { return cursorShape_; }
  // The row the next character goes to.
  [[nodiscard]] int nextCharacterRow() const;
  // Characters that still fit on the cursor's row; 0 while a wrap is pending.
  [[nodiscard]] int roomOnRow() const;
  [[nodiscard]] const Cell& cell(int row, int column) const;

 private:
  using Row = std::array<Cell, kScreenColumns>;

  void scrollTextWindow();
  Cell& cellAt(int row, int column);

  std::array<Row, kScreenRows> rows_{};
  Colour colour_;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  CursorShape cursorShape_ = CursorShape::Overwrite;
};

}  // namespace zemparoline::console
