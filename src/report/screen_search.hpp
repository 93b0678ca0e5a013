#pragma once

#include "console/console.hpp"
#include "report/outcome_report.hpp"
#include "report/step_printer.hpp"
#include "search/exhaustive_search.hpp"
#include "search/level_set.hpp"
#include "search/search_start.hpp"

namespace zemparoline::report {

// The engine start and the search on screen, in this order: the progress line, the level-1
// set and the target from the puzzle's seven entries, the start time from the clock, the
// search. A found chain is followed by the time and the end of the program; so this returns
// only when no chain reached the target, for the engine's own no-solution report. The record's
// start values must be in place.
template <typename Arithmetic, typename Puzzle, typename State>
void searchOnScreen(console::Console& console, const Puzzle& puzzle, State& state,
                    search::LevelSets<typename Arithmetic::Value>& sets) {
  showProgressLine(console);
  search::loadPuzzle(puzzle, sets, state);
  state.startTime = console.clockSeconds();
  search::ExhaustiveSearch<Arithmetic, State, ConsoleStepPrinter> search(
      state, sets, ConsoleStepPrinter(console));
  if (search.run()) endWithElapsedTime(console, state.startTime);
}

}  // namespace zemparoline::report
