/*
 * Reads the screen model cell by cell into strings, as stored codes or as UTF-8 glyphs; the dump
 * joins trimmed rows, which are whole rows with their end cut off.
 */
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

std::string wholeRowGlyphs(const Screen& screen, int row) {
  std::string text;
  // Three bytes hold any glyph up to U+FFFF: 240 bytes for 80 columns.
  text.reserve(kScreenColumns * 3);
  for (int column = 1; column <= kScreenColumns; ++column) {
    appendUtf8(text, glyphOf(screen.cell(row, column).code));
  }
  return text;
}

// A blank is the one glyph encoded as the byte of a space, which no other glyph's UTF-8 holds.
std::string rowGlyphs(const Screen& screen, int row) {
  std::string text = wholeRowGlyphs(screen, row);
  // In a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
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
