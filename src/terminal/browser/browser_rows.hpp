#pragma once

// What the page shows of the screen model: its 25 rows as text, each row's 80 glyphs in UTF-8,
// and the cursor. The page keeps one text element per row, so only rows that changed are sent.
// Pure, so that it is tested on any machine.
#include <array>
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace zemparoline::terminal::browser {

struct RowText {
  int row = 1;
  std::string text;
};

class PageRows {
 public:
  // The rows whose text differs from what the last call gave (every row at the first call), in
  // order from the top.
  [[nodiscard]] std::vector<RowText> changes(const console::Screen& screen);

 private:
  // Empty until a row is first sent: no row's text is empty.
  std::array<std::string, console::kScreenRows> shown_{};
};

}  // namespace zemparoline::terminal::browser
