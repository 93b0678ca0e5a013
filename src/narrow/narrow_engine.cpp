#include "narrow/narrow_engine.hpp"

#include "search/exhaustive_search.hpp"
#include "search/outcome_report.hpp"
#include "search/step_printer.hpp"

namespace zemparoline::narrow {

void NarrowEngine::run(const PuzzleInput& puzzle) {
  search::showProgressLine(console_);
  for (int position = 1; position <= PuzzleInput::kNumbers; ++position) {
    levelSets_.level1.at(position) = puzzle.entry(position);
  }
  state_.target = puzzle.target();
  state_.startTime = console_.clockSeconds();

  search::ExhaustiveSearch<search::NarrowArithmetic, SearchState, search::ConsoleStepPrinter>
      search(state_, levelSets_, search::ConsoleStepPrinter(console_));
  if (search.run()) search::reportFound(console_, state_.startTime);
  reportNoSolution();
}

void NarrowEngine::reportNoSolution() {
  search::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  console_.writeText("", console::LineEnd::Yes);
  search::reportFound(console_, state_.startTime);
}

}  // namespace zemparoline::narrow
