#include "terminal/screen_text.hpp"

#include "console/charset.hpp"

namespace zemparoline::terminal {

using console::appendUtf8;
using console::glyphOf;
using console::kScreenColumns;
using console::kScreenRows;

std::string rowCodes(const Screen& screen, int row) {
  std::string codes;
  codes.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    codes.push_back(static_cast<char>(screen.cell(row, column).code));
  }
  return codes;
}

std::string rowGlyphs(const Screen& screen, int row) {
  std::string text;
  std::size_t keptLength = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const char32_t glyph = glyphOf(screen.cell(row, column).code);
    appendUtf8(text, glyph);
    if (glyph != U' ') keptLength = text.size();
  }
  text.resize(keptLength);
  return text;
}

std::string screenDump(const Screen& screen) {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) {
    dump += rowGlyphs(screen, row);
    dump += '\n';
  }
  return dump;
}

}  // namespace zemparoline::terminal
