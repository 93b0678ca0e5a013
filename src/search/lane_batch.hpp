#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/search_path.hpp"

namespace zemparoline::search {

// The level-3 sets that the search hands to the vector kernels, with the steps at levels 1 and
// 2 that made each of them and the level-1 step's result; one buffer per engine for the whole
// run.
template <typename Value>
struct LaneBatch {
  static constexpr int kSetSize = 4;
  // Whole vectors of every lane width.
  static constexpr int kCapacity = 64;

  // Position k of set i at numbers[k * kCapacity + i].
  alignas(64) std::array<Value, kSetSize * kCapacity> numbers{};
  std::array<PathToLevelThree, kCapacity> path{};
  std::array<Value, kCapacity> levelOneResult{};
  // For counting: the steps of each set's search, and the count of the search when the set
  // was put in the batch.
  std::array<std::uint16_t, kCapacity> steps{};
  std::array<std::uint64_t, kCapacity> stepsAtGather{};
  int count = 0;

  [[nodiscard]] Value& at(int set, int position) {
    return numbers[static_cast<std::size_t>((position - 1) * kCapacity + set)];
  }
  [[nodiscard]] Value at(int set, int position) const {
    return numbers[static_cast<std::size_t>((position - 1) * kCapacity + set)];
  }
};

}  // namespace zemparoline::search
