#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "narrow/narrow_engine.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_start.hpp"
#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"
#include "wide/wide_engine.hpp"

namespace zemparoline::search {

enum class Engine { Narrow, Wide };

inline PuzzleInput puzzleOf(const std::array<int, 6>& numbers, int target) {
  PuzzleInput puzzle;
  for (int position = 1; position <= 6; ++position) {
    puzzle.entry(position) =
        static_cast<std::int16_t>(numbers[static_cast<std::size_t>(position - 1)]);
  }
  puzzle.entry(PuzzleInput::kTargetEntry) = static_cast<std::int16_t>(target);
  return puzzle;
}

// Runs one engine on a blank screen, with the start values the driver sets, to the end of
// the program; gives the final screen.
inline console::Screen runEngine(Engine engine, const PuzzleInput& puzzle,
                                 testing::ScriptedPlatform& platform) {
  console::Console console(platform);
  console.setColour(7);
  console.clearScreen();
  try {
    if (engine == Engine::Narrow) {
      narrow::NarrowEngine narrowEngine(console);
      const auto startValues = narrowEngine.setStartValues();
      narrowEngine.run(puzzle, startValues);
    } else {
      wide::WideEngine wideEngine(console);
      wideEngine.run(puzzle);
    }
  } catch (const testing::ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    return console.screen();
  }
  ADD_FAILURE() << "the engine came back without ending the program";
  return console.screen();
}

inline console::Screen runEngine(Engine engine, const PuzzleInput& puzzle) {
  testing::ScriptedPlatform platform;
  return runEngine(engine, puzzle, platform);
}

// The engine tests read rows as stored, without trailing blanks.
using testing::storedRow;

}  // namespace zemparoline::search
