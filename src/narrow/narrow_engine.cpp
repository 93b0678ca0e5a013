/*
 * Searches in 16-bit arithmetic on one record shared by the start values, the search and the
 * closing report, so setStartValues must precede run.
 */
#include "narrow/narrow_engine.hpp"

#include "report/outcome_report.hpp"
#include "report/screen_search.hpp"
#include "search/search_start.hpp"
#include "search/step_rules.hpp"

namespace zemparoline::narrow {

void NarrowEngine::setStartValues() {
  search::setStartValues(state_);
}

void NarrowEngine::run(const search::PuzzleInput& puzzle) {
  report::searchOnScreen<search::NarrowArithmetic>(console_, puzzle, state_, levelSets_,
                                                   laneBatch_);
  // Control gets here only without a hit; this call then ends the program, as run's [[noreturn]]
  // requires.
  reportNoSolution();
}

void NarrowEngine::reportNoSolution() {
  report::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  console_.writeText("", console::LineEnd::Yes);
  // startTime was read after the puzzle was loaded, so loading is not counted.
  report::endWithElapsedTime(console_, state_.startTime);
}

}  // namespace zemparoline::narrow
