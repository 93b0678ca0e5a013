/*
 * Plays one puzzle through the narrow or the wide engine on a scripted platform and hands back the
 * screen it leaves. The platform ends the program by throwing ProgramEnded, so that exception is
 * the expected way out and a plain return fails the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "narrow/narrow_engine.hpp"
#include "search/puzzle_input.hpp"
#include "support/puzzles.hpp"
#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"
#include "wide/wide_engine.hpp"

namespace zemparoline::testing {

enum class Engine { Narrow, Wide };

[[nodiscard]] inline std::string engineName(Engine engine) {
  return engine == Engine::Narrow ? "Narrow" : "Wide";
}

// Runs one engine on a blank screen, with the start values the driver sets, to the end of
// the program; gives the final screen.
inline console::Screen runEngine(Engine engine, const search::PuzzleInput& puzzle,
                                 ScriptedPlatform& platform) {
  console::Console console(platform);
  console.setColour(7);
  console.clearScreen();
  try {
    if (engine == Engine::Narrow) {
      narrow::NarrowEngine narrowEngine(console);
      narrowEngine.setStartValues();
      narrowEngine.run(puzzle);
    } else {
      wide::WideEngine wideEngine(console);
      wideEngine.run(puzzle);
    }
  } catch (const ProgramEnded& end) {
    // These expectations do not leave the function, so a wrong status or message still gives the
    // caller the screen.
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    return console.screen();
  }
  ADD_FAILURE() << "the engine came back without ending the program";
  return console.screen();
}

// The platform lives only for this call; use the other overload to script keys.
inline console::Screen runEngine(Engine engine, const search::PuzzleInput& puzzle) {
  ScriptedPlatform platform;
  return runEngine(engine, puzzle, platform);
}

}  // namespace zemparoline::testing
