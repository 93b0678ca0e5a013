/*
 * Plays the terminal in tests: it takes the bytes that a renderer sends and keeps the grid of
 * cells that a user would see. `feed` cuts the bytes into escape sequences, which move the cursor,
 * clear the grid or set the colours, and glyphs, which are written at the cursor in the current
 * colours. Cursor, colours and a waiting wrap last from one `feed` to the next, but a sequence or
 * a UTF-8 character must be whole within one call. Rows and columns count from 1.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemparoline::testing {

// The little of an xterm-like terminal that the renderer relies on: printable UTF-8 with the
// wrap that waits after the last column, CUP, ED 2 and SGR colours. Anything else it does not
// know fails the test through `unknown`, so that a stray byte cannot go unnoticed.
class VtEmulator {
 public:
  struct Cell {
    char32_t glyph = U' ';
    int foreground = 39;  // SGR codes; 39 and 49 are the terminal's own colours
    int background = 49;
  };

  VtEmulator(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  // Like xterm: what fits of the old content stays in the top-left corner.
  void resize(int rows, int columns) {
    std::vector<Cell> resized(static_cast<std::size_t>(rows * columns));
    for (int row = 1; row <= std::min(rows, rows_); ++row) {
      for (int column = 1; column <= std::min(columns, columns_); ++column) {
        // `cell` still counts with the old width here, so `columns_` may change only after the
        // copy.
        resized[static_cast<std::size_t>((row - 1) * columns + column - 1)] = cell(row, column);
      }
    }
    rows_ = rows;
    columns_ = columns;
    cells_ = std::move(resized);
    // The cursor must stay inside the new grid, because `put` uses it as an index without a check.
    row_ = std::min(row_, rows_);
    column_ = std::min(column_, columns_);
    wrapPending_ = false;
  }

  void feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (bytes[at] == '\x1b') {
        // Both readers return the place after what they took, at least one byte on, so the loop
        // ends.
        at = escape(bytes, at);
      } else {
        at = printable(bytes, at);
      }
    }
  }

  [[nodiscard]] const Cell& cell(int row, int column) const {
    // Row by row: on 80 columns, row 2, column 3 is cell 82. The caller keeps to the grid.
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  [[nodiscard]] int cursorRow() const { return row_; }
  [[nodiscard]] int cursorColumn() const { return column_; }
  [[nodiscard]] const std::string& unknown() const { return unknown_; }

 private:
  std::size_t escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      unknown_ += "ESC without [; ";
      return at + 1;
    }
    // A sequence runs to its first byte from '@' to '~': "\x1b[5;40H" gives the parameters "5;40"
    // and the final 'H'.
    std::size_t end = at + 2;
    while (end < bytes.size() && (bytes[end] < '@' || bytes[end] > '~')) ++end;
    if (end >= bytes.size()) {
      unknown_ += "unfinished CSI; ";
      return end;
    }
    control(std::string(bytes.substr(at + 2, end - at - 2)), bytes[end]);
    return end + 1;
  }

  static std::vector<int> numbers(const std::string& parameters) {
    // Starts with one zero, so that empty parameters read as {0}, while "0;37;40" reads as {0, 37,
    // 40}.
    std::vector<int> values{0};
    for (const char c : parameters) {
      if (c == ';') {
        values.push_back(0);
      } else {
        values.back() = values.back() * 10 + (c - '0');
      }
    }
    return values;
  }

  void control(const std::string& parameters, char final) {
    const std::vector<int> values = numbers(parameters);
    if (final == 'H') {
      // A missing or zero parameter means 1, and a place outside the grid is pulled to its edge.
      row_ = std::max(1, std::min(rows_, values.size() > 0 && values[0] > 0 ? values[0] : 1));
      column_ = std::max(1, std::min(columns_, values.size() > 1 && values[1] > 0 ? values[1] : 1));
      wrapPending_ = false;
    } else if (final == 'J' && parameters == "2") {
      // Cleared cells take the current background, and the cursor stays where it is, so what was
      // sent before the clearing matters.
      for (Cell& c : cells_) c = Cell{U' ', foreground_, background_};
    } else if (final == 'm') {
      sgr(values);
    } else {
      unknown_ += "CSI " + parameters + final + "; ";
    }
  }

  void sgr(const std::vector<int>& values) {
    // The order counts: a 0 after a colour would undo it.
    for (const int value : values) {
      if (value == 0) {
        foreground_ = 39;
        background_ = 49;
      } else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) {
        foreground_ = value;
      } else if ((value >= 40 && value <= 47) || (value >= 100 && value <= 107)) {
        background_ = value;
      } else {
        unknown_ += "SGR " + std::to_string(value) + "; ";
      }
    }
  }

  std::size_t printable(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x20) {
      unknown_ += "control " + std::to_string(lead) + "; ";
      return at + 1;
    }
    // The lead byte tells the length and gives the top bits; each further byte adds six. C5 A1
    // gives 5 * 64 + 33 = 0x161, which is š.
    std::size_t length = 1;
    char32_t glyph = lead;
    if (lead >= 0xF0) {
      length = 4;
      glyph = lead & 0x07U;
    } else if (lead >= 0xE0) {
      length = 3;
      glyph = lead & 0x0FU;
    } else if (lead >= 0xC0) {
      length = 2;
      glyph = lead & 0x1FU;
    }
    for (std::size_t next = 1; next < length && at + next < bytes.size(); ++next) {
      glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[at + next]) & 0x3FU);
    }
    put(glyph);
    return at + length;
  }

  void put(char32_t glyph) {
    // The wrap is done only when another glyph comes. A glyph in the last cell of the grid is
    // therefore harmless, and only one more would scroll, which is noted as unknown.
    if (wrapPending_) {
      wrapPending_ = false;
      column_ = 1;
      if (row_ < rows_) {
        ++row_;
      } else {
        unknown_ += "scrolled; ";
      }
    }
    cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)] =
        Cell{glyph, foreground_, background_};
    if (column_ == columns_) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
  }

  int rows_;
  int columns_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  int foreground_ = 39;
  int background_ = 49;
  std::string unknown_;
};

}  // namespace zemparoline::testing
