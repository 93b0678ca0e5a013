/*
 * Checks how screen cells turn into console cells and how a canvas reports changes. The first test
 * compares single conversions with fixed values. The second carries one screen and one canvas
 * through all its steps, so each update is measured against the ones before it and their order
 * matters.
 */
#include "terminal/windows/windows_cells.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console/screen.hpp"

namespace zemparoline::terminal::windows {
namespace {

using console::Cell;
using console::Colour;
using console::Screen;

TEST(ConsoleCell, GlyphsOfTheSetAndTheTextScreensAttribute) {
  // The first colour number fills the attribute's low four bits and the second the next four: 15
  // and 1 give 1 * 16 + 15 = 0x1F.
  const std::pair<Cell, ConsoleCell> cases[] = {
      {Cell{'A', Colour{7, 0}}, ConsoleCell{u'A', 0x07}},
      {Cell{0, Colour{7, 0}}, ConsoleCell{u' ', 0x07}},
      {Cell{126, Colour{7, 0}}, ConsoleCell{u'č', 0x07}},
      {Cell{96, Colour{7, 0}}, ConsoleCell{u'ž', 0x07}},
      {Cell{201, Colour{7, 0}}, ConsoleCell{u'╔', 0x07}},
      {Cell{255, Colour{7, 0}}, ConsoleCell{u'\u00A0', 0x07}},
      {Cell{'x', Colour{15, 1}}, ConsoleCell{u'x', 0x1F}},
  };
  for (const auto& [cell, expected] : cases) {
    EXPECT_EQ(consoleCell(cell), expected) << int{cell.code};
  }
}

std::vector<ConsoleCell> cellsOf(const Screen& screen, int row, int first, int last) {
  std::vector<ConsoleCell> cells;
  for (int column = first; column <= last; ++column) {
    cells.push_back(consoleCell(screen.cell(row, column)));
  }
  return cells;
}

void writeAt(Screen& screen, int row, int column, std::uint8_t code) {
  screen.setCursor(row, column);
  screen.put(code);
}

TEST(ConsoleCanvas, WritesEachChangedRowFromItsFirstToItsLastChange) {
  Screen screen;
  ConsoleCanvas canvas;
  const std::vector<CellRun> first = canvas.update(screen);
  // Stops the test on a mismatch, since first[24] would read past a shorter vector.
  ASSERT_EQ(first.size(), 25U);
  EXPECT_EQ(first[24], (CellRun{25, 1, cellsOf(screen, 25, 1, 80)}));

  EXPECT_TRUE(canvas.update(screen).empty());

  writeAt(screen, 3, 10, 'a');
  writeAt(screen, 3, 20, 'b');
  writeAt(screen, 25, 80, '~');
  const std::vector<CellRun> changed = canvas.update(screen);
  // Row 3 is one run of 11 cells, with the untouched columns 11 to 19 included.
  EXPECT_EQ(changed, (std::vector<CellRun>{{3, 10, cellsOf(screen, 3, 10, 20)},
                                           {25, 80, {ConsoleCell{u'č', 0x07}}}}));

  // A cell written back as it was shown is no change.
  writeAt(screen, 3, 10, 'a');
  EXPECT_TRUE(canvas.update(screen).empty());

  canvas.forget();
  EXPECT_EQ(canvas.update(screen).size(), 25U);
}

}  // namespace
}  // namespace zemparoline::terminal::windows
