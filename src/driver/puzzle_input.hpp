#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zemparoline {

// The puzzle as typed: entries 1 to 6 are the numbers in the order typed, entry 7 the target.
struct PuzzleInput {
  static constexpr int kNumbers = 6;
  static constexpr int kTargetEntry = 7;

  std::array<std::int16_t, 7> entries{};

  [[nodiscard]] std::int16_t& entry(int index) { return entries[slot(index)]; }
  [[nodiscard]] std::int16_t entry(int index) const { return entries[slot(index)]; }
  [[nodiscard]] std::int16_t target() const { return entry(kTargetEntry); }

 private:
  static std::size_t slot(int index) { return static_cast<std::size_t>(index - 1); }
};

}  // namespace zemparoline
