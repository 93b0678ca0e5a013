#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zemparoline::search {

// A puzzle's seven entries, indexed 1 to 7: the numbers at 1 to 6 in the order typed, the
// target at 7. Int is the width of the engine that reads it.
template <typename Int>
struct PuzzleEntries {
  static constexpr int kNumbers = 6;
  static constexpr int kTargetEntry = 7;

  std::array<Int, kTargetEntry> entries{};

  [[nodiscard]] constexpr Int& entry(int index) { return entries[slot(index)]; }
  [[nodiscard]] constexpr Int entry(int index) const { return entries[slot(index)]; }
  [[nodiscard]] constexpr Int target() const { return entry(kTargetEntry); }

 private:
  static constexpr std::size_t slot(int index) { return static_cast<std::size_t>(index - 1); }
};

// The puzzle as typed, filled by the driver and read by both engines.
using PuzzleInput = PuzzleEntries<std::int16_t>;

// The values the driver accepts, both ends included.
struct EntryRange {
  std::int16_t lowest;
  std::int16_t highest;

  template <typename Int>
  [[nodiscard]] constexpr bool holds(Int value) const {
    return value >= lowest && value <= highest;
  }
};

inline constexpr EntryRange kNumberRange{1, 10};
inline constexpr EntryRange kTargetRange{101, 1000};

}  // namespace zemparoline::search
