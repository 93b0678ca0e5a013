/*
 * Runs the 32-bit search: it resets the record, widens the puzzle's entries and starts the search
 * on screen. A return from that search means no solution, which is then reported before the
 * program ends.
 */
#include "wide/wide_engine.hpp"

#include "report/outcome_report.hpp"
#include "report/screen_search.hpp"
#include "search/search_start.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::wide {

void WideEngine::run(const search::PuzzleInput& puzzle) {
  search::setStartValues(state_);
  // Entries count from 1, and the target is copied too.
  for (int index = 1; index <= search::PuzzleInput::kTargetEntry; ++index) {
    puzzle_.entry(index) = puzzle.entry(index);
  }
  report::searchOnScreen<search::WideArithmetic>(console_, puzzle_, state_, levelSets_, laneBatch_);
  reportNoSolution();
}

void WideEngine::reportNoSolution() {
  report::eraseProgressLine(console_);
  report::writeElapsedTime(console_, state_.startTime);
  report::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  report::waitAndEnd(console_);
}

}  // namespace zemparoline::wide
