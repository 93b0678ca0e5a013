#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "support/scripted_platform.hpp"

namespace zemparoline::testing {

// Runs `run` on the scripted platform up to the end of the program and gives that end; a run
// that comes back fails the test.
[[nodiscard]] inline ProgramEnded runToEnd(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramEnded& ended) {
    return ended;
  }
  ADD_FAILURE() << "the program did not end";
  return {};
}

}  // namespace zemparoline::testing
