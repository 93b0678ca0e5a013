#pragma once

#include "console/console.hpp"
#include "driver/puzzle_input.hpp"

namespace zemparoline::wide {

// Solves a puzzle in 32-bit arithmetic, reports and ends the program.
class WideEngine {
 public:
  explicit WideEngine(console::Console& console) : console_(console) {}

  [[noreturn]] void run(const PuzzleInput& puzzle);

 private:
  console::Console& console_;
};

}  // namespace zemparoline::wide
