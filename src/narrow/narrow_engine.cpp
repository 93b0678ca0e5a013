#include "narrow/narrow_engine.hpp"

#include "search/outcome_report.hpp"
#include "search/screen_search.hpp"
#include "search/search_start.hpp"

namespace zemparoline::narrow {

static_assert(search::kGivenNumbers == PuzzleInput::kNumbers &&
              search::kTargetEntry == PuzzleInput::kTargetEntry);

void NarrowEngine::run(const PuzzleInput& puzzle) {
  search::searchOnScreen<search::NarrowArithmetic>(console_, puzzle, state_, levelSets_);
  reportNoSolution();
}

void NarrowEngine::reportNoSolution() {
  search::writeNoSolutionRows(console_, state_.firstStepRow, state_.closest);
  console_.writeText("", console::LineEnd::Yes);
  search::reportFound(console_, state_.startTime);
}

}  // namespace zemparoline::narrow
