/*
 * Compares each row's glyph text with the copy kept in shown_ and returns only the rows that
 * differ, top to bottom.
 */
#include "terminal/browser/browser_rows.hpp"

#include <cstddef>
#include <utility>

#include "terminal/screen_text.hpp"

namespace zemparoline::terminal::browser {

std::vector<RowText> PageRows::changes(const console::Screen& screen) {
  std::vector<RowText> changed;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    std::string text = wholeRowGlyphs(screen, row);
    std::string& shown = shown_[static_cast<std::size_t>(row - 1)];
    if (text == shown) continue;
    // Copied first, since the next line moves text away.
    shown = text;
    changed.push_back(RowText{row, std::move(text)});
  }
  return changed;
}

}  // namespace zemparoline::terminal::browser
