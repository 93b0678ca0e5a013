#include "wide/wide_engine.hpp"

#include "search/outcome_report.hpp"
#include "search/screen_search.hpp"
#include "search/search_start.hpp"

namespace zemparoline::wide {

void WideEngine::run(const PuzzleInput& puzzle) {
  search::setStartValues(state_);
  for (int index = 1; index <= PuzzleInput::kTargetEntry; ++index) {
    puzzle_.entry(index) = puzzle.entry(index);
  }
  search::searchOnScreen<search::WideArithmetic>(console_, puzzle_, state_, levelSets_);
  reportNoSolution();
}

void WideEngine::reportNoSolution() {
  search::eraseProgressLine(console_);
  search::writeElapsedTime(console_, state_.startTime);
  search::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  search::waitAndEnd(console_);
}

}  // namespace zemparoline::wide
