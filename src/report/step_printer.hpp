#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::report {

// Prints a step line from column 1 of its row: first operand, operator, second operand, "=",
// result, then a line end; the numbers in the console's integer form.
class ConsoleStepPrinter {
 public:
  explicit ConsoleStepPrinter(console::Console& console) : console_(&console) {}

  void printStepLine(std::int16_t row, std::int32_t first, search::StepKind kind,
                     std::int32_t second, std::int32_t result);

 private:
  console::Console* console_;
};

}  // namespace zemparoline::report
