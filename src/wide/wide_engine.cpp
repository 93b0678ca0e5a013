#include "wide/wide_engine.hpp"

#include "search/exhaustive_search.hpp"
#include "search/outcome_report.hpp"
#include "search/step_printer.hpp"

namespace zemparoline::wide {

void WideEngine::run(const PuzzleInput& puzzle) {
  state_.found = 0;
  state_.bestDistance = 10000;
  state_.firstStepRow = 12;
  for (int index = 1; index <= PuzzleInput::kTargetEntry; ++index) {
    puzzle_.entry(index) = puzzle.entry(index);
  }

  search::showProgressLine(console_);
  for (int position = 1; position <= PuzzleInput::kNumbers; ++position) {
    levelSets_.level1.at(position) = puzzle_.entry(position);
  }
  state_.target = puzzle_.entry(PuzzleInput::kTargetEntry);
  state_.startTime = console_.clockSeconds();

  search::ExhaustiveSearch<search::WideArithmetic, WideSearchState, search::ConsoleStepPrinter>
      search(state_, levelSets_, search::ConsoleStepPrinter(console_));
  if (search.run()) search::reportFound(console_, state_.startTime);
  reportNoSolution();
}

void WideEngine::reportNoSolution() {
  search::eraseProgressLine(console_);
  search::writeElapsedTime(console_, state_.startTime);
  search::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  search::waitAndEnd(console_);
}

}  // namespace zemparoline::wide
