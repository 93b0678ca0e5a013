#pragma once

#include "console/console.hpp"

namespace zemparoline {

// The framed title on rows 22 to 25, columns 21 to 60. Drawing it starts the screen afresh.
class TitlePanel {
 public:
  explicit TitlePanel(console::Console& console) : console_(console) {}

  // Leaves only the panel on the screen and the cursor behind the notice on row 24.
  void draw();

 private:
  void drawFrame();
  void drawEdgeRow(int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right);

  console::Console& console_;
};

}  // namespace zemparoline
