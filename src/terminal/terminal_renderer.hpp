#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "console/screen.hpp"
#include "terminal/terminal_glyphs.hpp"

namespace zemparoline::terminal {

using console::Cell;
using console::Colour;
using console::kScreenColumns;
using console::kScreenRows;
using console::Screen;

struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Turns the screen model into the bytes that bring a terminal up to date with it: the cells
// that changed since the last update, their colour as SGR, their glyphs through the terminal's
// character set, and the cursor where the console's cursor is. The screen takes the terminal's
// top-left 25 x 80; of a smaller terminal only what fits is drawn.
class TerminalRenderer {
 public:
  explicit TerminalRenderer(GlyphBytes glyphs) : glyphs_(std::move(glyphs)) {}

  // What a terminal keeps of its content through a resize differs between terminals: after one,
  // redraw.
  void resize(TerminalSize size);

  // What changed since the last update or redraw.
  [[nodiscard]] std::string update(const Screen& screen);
  // The whole screen on a cleared terminal, whatever the terminal showed before.
  [[nodiscard]] std::string redraw(const Screen& screen);

 private:
  struct Position {
    int row = 1;
    int column = 1;
    friend bool operator==(const Position&, const Position&) = default;
  };
  struct ShownCell {
    Cell cell;
    bool known = false;
  };

  [[nodiscard]] bool isShown(const Screen& screen, int row, int column) const;
  void updateRow(std::string& out, const Screen& screen, int row);
  // Rewriting a few unchanged cells costs fewer bytes than moving the cursor over them.
  [[nodiscard]] bool cheaperToRewrite(const Screen& screen, int row, int from, int to) const;
  void writeCell(std::string& out, const Screen& screen, int row, int column);
  void moveCursor(std::string& out, Position target);
  void forgetAll();
  ShownCell& shown(int row, int column);
  [[nodiscard]] const ShownCell& shown(int row, int column) const;

  GlyphBytes glyphs_;
  TerminalSize size_;
  std::array<std::array<ShownCell, kScreenColumns>, kScreenRows> shown_{};
  std::optional<Colour> colour_;
  std::optional<Position> cursor_;
};

// Select Graphic Rendition for a colour of the 16-colour text screen.
[[nodiscard]] std::string sgrFor(Colour colour);

// Cursor Position, 1-based.
[[nodiscard]] std::string cursorPosition(int row, int column);

}  // namespace zemparoline::terminal
