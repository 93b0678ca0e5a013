#pragma once

#include <string>

#include "console/screen.hpp"

namespace zemparoline::terminal {

using console::Screen;

// The 80 character codes of one row, as stored.
[[nodiscard]] std::string rowCodes(const Screen& screen, int row);

// One row as the user sees it, in UTF-8: all 80 glyphs.
[[nodiscard]] std::string wholeRowGlyphs(const Screen& screen, int row);

// The same without trailing blanks.
[[nodiscard]] std::string rowGlyphs(const Screen& screen, int row);

// All 25 rows as the user sees them, one line each, for scripts and test failures.
[[nodiscard]] std::string screenDump(const Screen& screen);

}  // namespace zemparoline::terminal
