#pragma once

#include <cstdint>

#include "search/step_rules.hpp"

namespace zemparoline::search {

// A step of the search that led to a set: the index of its pair in search order and its kind.
struct PathStep {
  std::uint8_t pairIndex = 0;
  StepKind kind = StepKind::Sum;
};

// The steps of levels 1 and 2 that led to a set at level 3.
struct PathToLevelThree {
  PathStep levelOne;
  PathStep levelTwo;
};

}  // namespace zemparoline::search
