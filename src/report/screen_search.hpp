#pragma once

#include "console/console.hpp"
#include "report/outcome_report.hpp"
#include "report/step_printer.hpp"
#include "search/fast_search.hpp"
#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/search_start.hpp"

namespace zemparoline::report {

// The engine start and the search on screen, in this order: the progress line, the level-1
// set and the target from the puzzle's seven entries, the start time from the clock, the
// search. A found chain is followed by the time and the end of the program; so this returns
// only when no chain reached the target, for the engine's own no-solution report. The record's
// start values must be in place. The search is the fast one on the widest kernels the
// processor runs; batch is the engine's buffer for it.
template <typename Arithmetic, typename Puzzle, typename State>
void searchOnScreen(console::Console& console, const Puzzle& puzzle, State& state,
                    search::LevelSets<typename Arithmetic::Value>& sets,
                    search::LaneBatch<typename Arithmetic::Value>& batch) {
  showProgressLine(console);
  search::loadPuzzle(puzzle, sets, state);
  state.startTime = console.clockSeconds();
  search::FastSearch<Arithmetic, State, ConsoleStepPrinter> search(
      state, sets, batch, search::chosenKernels(), ConsoleStepPrinter(console));
  if (search.run()) endWithElapsedTime(console, state.startTime);
}

}  // namespace zemparoline::report
