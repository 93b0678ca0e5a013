#pragma once

#include <array>
#include <cstdint>

#include "search/step_rules.hpp"

namespace zemparoline::search {

// The level-4 sets that one level-3 search hands to the vector kernels, with the level-3 step
// that made each of them; one buffer per engine for the whole run.
template <typename Value>
struct TripleBatch {
  // Six pairs of at most four admitted steps each, in whole vectors of every lane width.
  static constexpr int kCapacity = 32;
  static_assert(6 * 4 <= kCapacity);

  alignas(64) std::array<Value, kCapacity> first{};
  alignas(64) std::array<Value, kCapacity> second{};
  alignas(64) std::array<Value, kCapacity> third{};
  // For counting: the steps of each set's search, and the level-3 steps evaluated before it.
  std::array<std::uint8_t, kCapacity> steps{};
  std::array<std::uint8_t, kCapacity> stepsBefore{};
  std::array<std::uint8_t, kCapacity> pairIndex{};
  std::array<StepKind, kCapacity> kind{};
  int count = 0;
};

}  // namespace zemparoline::search
