#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::testing {

// The character codes of one row as stored, without trailing blanks.
[[nodiscard]] inline std::string storedRow(const console::Screen& screen, int row) {
  std::string codes = terminal::rowCodes(screen, row);
  codes.erase(codes.find_last_not_of(' ') + 1);
  return codes;
}

// A glyph written `count` times, for the rows a test expects to see.
[[nodiscard]] inline std::string repeated(std::string_view glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

}  // namespace zemparoline::testing
