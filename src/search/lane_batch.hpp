#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/step_rules.hpp"

namespace zemparoline::search {

// A step of the search that led to a set: the index of its pair in search order and its kind.
struct PathStep {
  std::uint8_t pairIndex = 0;
  StepKind kind = StepKind::Sum;
};

// The level-3 sets that the search hands to the vector kernels, with the steps at levels 1 and
// 2 that made each of them; one buffer per engine for the whole run.
template <typename Value>
struct LaneBatch {
  static constexpr int kSetSize = 4;
  // Whole vectors of every lane width.
  static constexpr int kCapacity = 64;

  // Position k of set i at numbers[k * kCapacity + i].
  alignas(64) std::array<Value, kSetSize * kCapacity> numbers{};
  std::array<PathStep, kCapacity> levelOneStep{};
  std::array<PathStep, kCapacity> levelTwoStep{};
  // For counting: the steps of each set's search, and the steps at levels 1 and 2 evaluated
  // before the set that are not yet counted.
  std::array<std::uint16_t, kCapacity> steps{};
  std::array<std::uint16_t, kCapacity> stepsBefore{};
  int count = 0;

  [[nodiscard]] Value& at(int set, int position) {
    return numbers[static_cast<std::size_t>((position - 1) * kCapacity + set)];
  }
};

}  // namespace zemparoline::search
