/*
 * Compares the screen with a record of what each terminal cell last received and emits bytes for
 * the differences. The record, the current colour and the cursor are updated while the bytes are
 * being built, so they match the terminal only if the caller sends each returned string whole and
 * in order. An unset colour or cursor means unknown and makes the next write state it outright. A
 * redraw forgets all three and then runs the ordinary update.
 */
#include "terminal/terminal_renderer.hpp"

#include <algorithm>
#include <cstddef>

namespace zemparoline::terminal {
namespace {

// The text screen numbers its colours blue-green-red, SGR red-green-blue.
constexpr std::array<int, 8> kSgrColourOf = {0, 4, 2, 6, 1, 5, 3, 7};

int sgrColour(std::uint8_t colour, int normalBase, int brightBase) {
  // The low three bits pick the hue and bit 3 the bright base: foreground 9 has index 1, so it
  // gives 90 + 4 = 94.
  const int index = colour & 7;
  const bool bright = (colour & 8) != 0;
  return (bright ? brightBase : normalBase) + kSgrColourOf[static_cast<std::size_t>(index)];
}

std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

}  // namespace

std::string sgrFor(Colour colour) {
  return "\x1b[0;" + std::to_string(sgrColour(colour.foreground, 30, 90)) + ";" +
         std::to_string(sgrColour(colour.background, 40, 100)) + "m";
}

std::string cursorPosition(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void TerminalRenderer::resize(TerminalSize size) {
  size_ = size;
  // The record of shown cells stays, so a plain update after this would skip cells that the resize
  // may have lost.
  cursor_.reset();
}

std::string TerminalRenderer::update(const Screen& screen) {
  std::string out;
  const int rows = std::min(kScreenRows, size_.rows);
  for (int row = 1; row <= rows; ++row) updateRow(out, screen, row);

  // The inner max keeps the bounds in order for a size of 0, where std::clamp would be undefined.
  const Position target{std::clamp(screen.row(), 1, std::max(1, size_.rows)),
                        std::clamp(screen.column(), 1, std::max(1, size_.columns))};
  if (cursor_ != target) moveCursor(out, target);
  return out;
}

std::string TerminalRenderer::redraw(const Screen& screen) {
  // Must come before update, which would otherwise skip cells that the clear has just wiped.
  forgetAll();
  // The clear uses the terminal's own colours: outside the screen it stays as the user has it.
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  return out + update(screen);
}

bool TerminalRenderer::isShown(const Screen& screen, int row, int column) const {
  const ShownCell& cell = shown(row, column);
  return cell.known && cell.cell == screen.cell(row, column);
}

void TerminalRenderer::updateRow(std::string& out, const Screen& screen, int row) {
  const int columns = std::min(kScreenColumns, size_.columns);
  int column = 1;
  while (column <= columns) {
    if (isShown(screen, row, column)) {
      ++column;
      continue;
    }
    const Position start{row, column};
    // Every cell between the cursor and this one is already shown, so writing them again changes
    // nothing visible and leaves the cursor exactly at this column.
    if (cursor_ && cursor_->row == row && cursor_->column < column &&
        cheaperToRewrite(screen, row, cursor_->column, column)) {
      for (int skipped = cursor_->column; skipped < column; ++skipped) {
        writeCell(out, screen, row, skipped);
      }
    } else if (cursor_ != start) {
      moveCursor(out, start);
    }
    writeCell(out, screen, row, column);
    ++column;
  }
}

bool TerminalRenderer::cheaperToRewrite(const Screen& screen, int row, int from, int to) const {
  std::size_t bytes = 0;
  for (int column = from; column < to; ++column) {
    const Cell& cell = screen.cell(row, column);
    // Another colour would need its own SGR sequence, so the rewrite is given up at once.
    if (!colour_ || cell.colour != *colour_) return false;
    bytes += glyphs_[cell.code].size();
  }
  // Moving to row 5, column 12 takes 7 bytes, so six one-byte glyphs are rewritten but seven are
  // not.
  return bytes < cursorPosition(row, to).size();
}

void TerminalRenderer::writeCell(std::string& out, const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  if (colour_ != cell.colour) {
    out += sgrFor(cell.colour);
    colour_ = cell.colour;
  }
  out += glyphs_[cell.code];
  shown(row, column) = ShownCell{cell, true};
  // After the last column the terminal waits to wrap; where it then stands differs between
  // terminals, so the next write places the cursor itself.
  if (column < size_.columns) {
    cursor_ = Position{row, column + 1};
  } else {
    cursor_.reset();
  }
}

void TerminalRenderer::moveCursor(std::string& out, Position target) {
  out += cursorPosition(target.row, target.column);
  cursor_ = target;
}

void TerminalRenderer::forgetAll() {
  // A default ShownCell is not known, so even a blank cell counts as changed afterwards.
  for (auto& cells : shown_) cells.fill(ShownCell{});
  colour_.reset();
  cursor_.reset();
}

TerminalRenderer::ShownCell& TerminalRenderer::shown(int row, int column) {
  return shown_[index(row)][index(column)];
}

const TerminalRenderer::ShownCell& TerminalRenderer::shown(int row, int column) const {
  return shown_[index(row)][index(column)];
}

}  // namespace zemparoline::terminal
