#include "terminal/terminal_renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "console/charset.hpp"
#include "vt_emulator.hpp"

namespace zemparoline::terminal {
namespace {

using testing::VtEmulator;

void put(Screen& screen, std::string_view text) {
  for (const char byte : text) screen.put(static_cast<std::uint8_t>(byte));
}

std::string sgrShown(const VtEmulator::Cell& cell) {
  return "\x1b[0;" + std::to_string(cell.foreground) + ";" + std::to_string(cell.background) + "m";
}

// What the emulated terminal shows must be the model: glyph, colour and cursor, cell by cell,
// over the part of the screen that fits on the terminal.
void expectShows(const VtEmulator& terminal, const Screen& screen, TerminalSize size) {
  ASSERT_EQ(terminal.unknown(), "");
  std::array<std::string, 256> sgrOf;
  for (std::size_t colour = 0; colour < sgrOf.size(); ++colour) {
    sgrOf[colour] = sgrFor(
        Colour{static_cast<std::uint8_t>(colour & 15), static_cast<std::uint8_t>(colour >> 4)});
  }
  for (int row = 1; row <= std::min(size.rows, kScreenRows); ++row) {
    for (int column = 1; column <= std::min(size.columns, kScreenColumns); ++column) {
      const Cell& cell = screen.cell(row, column);
      const VtEmulator::Cell& shown = terminal.cell(row, column);
      ASSERT_EQ(shown.glyph, console::glyphOf(cell.code)) << "at " << row << "," << column;
      const auto colour =
          static_cast<std::size_t>(cell.colour.background * 16 + cell.colour.foreground);
      ASSERT_EQ(sgrShown(shown), sgrOf[colour]) << "at " << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.cursorRow(), std::min(screen.row(), size.rows));
  EXPECT_EQ(terminal.cursorColumn(), std::min(screen.column(), size.columns));
}

TEST(TerminalRendererTest, ColoursOfTheTextScreenAsSgr) {
  const struct {
    Colour colour;
    const char* sgr;
  } cases[] = {
      {{7, 0}, "\x1b[0;37;40m"},   // light grey on black, the program's only colour
      {{1, 0}, "\x1b[0;34;40m"},   // the text screen's blue is SGR's 4
      {{4, 6}, "\x1b[0;31;43m"},   // red on brown
      {{14, 1}, "\x1b[0;93;44m"},  // bright colours take the 90s
      {{15, 9}, "\x1b[0;97;104m"},
  };
  for (const auto& [colour, sgr] : cases) EXPECT_EQ(sgrFor(colour), sgr);
}

TEST(TerminalRendererTest, FirstPictureClearsTheTerminalAndDrawsEveryCell) {
  TerminalRenderer renderer(utf8GlyphBytes());
  Screen screen;
  screen.setCursor(22, 21);
  screen.put(201);
  screen.setCursor(23, 23);
  put(screen, "Upi{i");

  const std::string bytes = renderer.redraw(screen);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0U);
  VtEmulator terminal(kScreenRows, kScreenColumns);
  // Garbage from before the program must not survive the first picture.
  terminal.feed("leftover text");
  terminal.feed(bytes);
  expectShows(terminal, screen, {});
  EXPECT_EQ(terminal.cell(23, 26).glyph, U'š');
}

TEST(TerminalRendererTest, UpdateSendsOnlyWhatChanged) {
  TerminalRenderer renderer(utf8GlyphBytes());
  Screen screen;
  screen.setCursor(2, 15);
  static_cast<void>(renderer.redraw(screen));
  EXPECT_EQ(renderer.update(screen), "");

  // The terminal's cursor already stands there.
  put(screen, "7");
  EXPECT_EQ(renderer.update(screen), "7");

  // A cell written with what it already holds changes nothing on the terminal.
  screen.setCursor(2, 15);
  put(screen, "7");
  EXPECT_EQ(renderer.update(screen), "");

  screen.setCursor(9, 1);
  EXPECT_EQ(renderer.update(screen), "\x1b[9;1H");
}

TEST(TerminalRendererTest, ShortGapsAreRewrittenAndLongOnesJumped) {
  TerminalRenderer renderer(utf8GlyphBytes());
  Screen screen;
  static_cast<void>(renderer.redraw(screen));
  screen.setCursor(5, 1);
  put(screen, "a  b");
  screen.setCursor(5, 40);
  put(screen, "c");
  screen.setCursor(1, 1);
  EXPECT_EQ(renderer.update(screen), "\x1b[5;1Ha  b\x1b[5;40Hc\x1b[1;1H");
}

// Random writes, line ends, scrolls, cursor moves and colours, each followed by an update: the
// terminal must always show the model. Covers row 25, the pending wrap of column 80 and the
// glyphs of all 256 codes.
TEST(TerminalRendererTest, TerminalFollowsTheModelThroughRandomEdits) {
  TerminalRenderer renderer(utf8GlyphBytes());
  VtEmulator terminal(kScreenRows, kScreenColumns);
  Screen screen;
  terminal.feed(renderer.redraw(screen));

  std::mt19937 random(2026);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int step = 0; step < 400; ++step) {
    const int edits = pick(1, 30);
    for (int edit = 0; edit < edits; ++edit) {
      switch (pick(0, 9)) {
        case 0:
          screen.lineEnd();
          break;
        case 1:
          screen.setCursor(pick(1, kScreenRows), pick(1, kScreenColumns));
          break;
        case 2:
          screen.setForeground(static_cast<std::uint8_t>(pick(0, 15)));
          break;
        default:
          screen.put(static_cast<std::uint8_t>(pick(0, 255)));
      }
    }
    terminal.feed(renderer.update(screen));
    expectShows(terminal, screen, {});
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(TerminalRendererTest, SmallTerminalGetsOnlyWhatFitsAndAllOnceItGrows) {
  TerminalRenderer renderer(utf8GlyphBytes());
  Screen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.setCursor(row, 1);
    put(screen, std::string(kScreenColumns, static_cast<char>('A' + row)));
  }
  screen.setCursor(25, 80);

  const TerminalSize small{20, 60};
  renderer.resize(small);
  VtEmulator smallTerminal(small.rows, small.columns);
  smallTerminal.feed(renderer.redraw(screen));
  expectShows(smallTerminal, screen, small);

  // A change off the small terminal waits until it can be seen.
  screen.setCursor(21, 1);
  put(screen, "x");
  screen.setCursor(2, 70);
  put(screen, "y");
  screen.setCursor(1, 1);
  smallTerminal.feed(renderer.update(screen));
  expectShows(smallTerminal, screen, small);

  renderer.resize({});
  smallTerminal.resize(kScreenRows, kScreenColumns);
  smallTerminal.feed(renderer.redraw(screen));
  expectShows(smallTerminal, screen, {});
}

}  // namespace
}  // namespace zemparoline::terminal
