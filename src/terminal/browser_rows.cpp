/*
 * Builds each row's text cell by cell and returns the rows whose text is new, with a flag that
 * makes the first call return them all.
 */
#include "terminal/browser_rows.hpp"

#include <cstddef>
#include <utility>

#include "console/charset.hpp"

namespace zemparoline::terminal::browser {

std::string rowText(const console::Screen& screen, int row) {
  std::string text;
  // Room for three UTF-8 bytes a glyph, enough for any character below U+10000: 80 columns reserve
  // 240 bytes.
  text.reserve(console::kScreenColumns * 3);
  for (int column = 1; column <= console::kScreenColumns; ++column) {
    console::appendUtf8(text, console::glyphOf(screen.cell(row, column).code));
  }
  return text;
}

std::vector<RowText> PageRows::changes(const console::Screen& screen) {
  std::vector<RowText> changed;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    std::string text = rowText(screen, row);
    std::string& shown = shown_[static_cast<std::size_t>(row - 1)];
    if (shownYet_ && text == shown) continue;
    shown = text;
    changed.push_back(RowText{row, std::move(text)});
  }
  shownYet_ = true;
  return changed;
}

}  // namespace zemparoline::terminal::browser
