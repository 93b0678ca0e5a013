#pragma once

#include <string>

#include "console/screen.hpp"
#include "terminal/screen_text.hpp"

namespace zemparoline::testing {

// The character codes of one row as stored, without trailing blanks.
[[nodiscard]] inline std::string storedRow(const console::Screen& screen, int row) {
  std::string codes = terminal::rowCodes(screen, row);
  codes.erase(codes.find_last_not_of(' ') + 1);
  return codes;
}

}  // namespace zemparoline::testing
