/*
 * Writes one step of a found chain as a single console line, piece by piece.
 */
#include "report/step_printer.hpp"

namespace zemparoline::report {

void ConsoleStepPrinter::printStepLine(std::int16_t row, std::int32_t first, search::StepKind kind,
                                       std::int32_t second, std::int32_t result) {
  using console::LineEnd;
  console_->setCursor(row, 1);
  // The caller has already swapped the operands of a reversed step, so they print as passed.
  console_->writeNumber(first, LineEnd::No);
  console_->writeText(operatorText(kind), LineEnd::No);
  console_->writeNumber(second, LineEnd::No);
  console_->writeText("=", LineEnd::No);
  console_->writeNumber(result, LineEnd::Yes);
}

}  // namespace zemparoline::report
