#pragma once

#include <array>
#include <cstddef>

namespace zemparoline::search {

inline constexpr int kLevels = 5;

// Level 1 works on the six given numbers; each level below has one number fewer.
[[nodiscard]] constexpr int setSizeOf(int level) {
  return 7 - level;
}

// The numbers one search level works on, positions counted from 1.
template <typename Value, int Size>
class LevelSet {
 public:
  static constexpr int kSize = Size;

  [[nodiscard]] constexpr Value& at(int position) { return numbers_[slot(position)]; }
  [[nodiscard]] constexpr Value at(int position) const { return numbers_[slot(position)]; }

 private:
  static constexpr std::size_t slot(int position) { return static_cast<std::size_t>(position - 1); }

  std::array<Value, static_cast<std::size_t>(Size)> numbers_{};
};

// One pair of positions (first < second) of a set of Size numbers, with the other positions in
// ascending order: the numbers that go on to the next level beside the pair's result.
template <int Size>
struct PairPositions {
  int first = 0;
  int second = 0;
  std::array<int, static_cast<std::size_t>(Size - 2)> others{};
};

// The pairs in search order: first from 1 to Size - 1, second from first + 1 to Size.
template <int Size>
[[nodiscard]] constexpr auto pairsInSearchOrder() {
  std::array<PairPositions<Size>, static_cast<std::size_t>(Size * (Size - 1) / 2)> pairs{};
  std::size_t index = 0;
  for (int first = 1; first < Size; ++first) {
    for (int second = first + 1; second <= Size; ++second) {
      PairPositions<Size>& pair = pairs[index++];
      pair.first = first;
      pair.second = second;
      std::size_t other = 0;
      for (int position = 1; position <= Size; ++position) {
        if (position != first && position != second) pair.others[other++] = position;
      }
    }
  }
  return pairs;
}

template <int Size>
inline constexpr auto kPairsInSearchOrder = pairsInSearchOrder<Size>();

// The next level's set gets the numbers at every position but the pair's, in order; the step's
// result, which goes last, is the caller's to write.
template <typename Set, typename NextSet, typename Pair>
constexpr void copyOthersOfPair(const Set& set, NextSet& next, const Pair& pair) {
  int position = 1;
  for (const int other : pair.others) next.at(position++) = set.at(other);
}

// The five work sets of one engine, one per level, existing once for the whole run.
template <typename Value>
struct LevelSets {
  LevelSet<Value, setSizeOf(1)> level1;
  LevelSet<Value, setSizeOf(2)> level2;
  LevelSet<Value, setSizeOf(3)> level3;
  LevelSet<Value, setSizeOf(4)> level4;
  LevelSet<Value, setSizeOf(5)> level5;

  template <int Level>
  [[nodiscard]] constexpr auto& of() {
    static_assert(Level >= 1 && Level <= kLevels);
    if constexpr (Level == 1) {
      return level1;
    } else if constexpr (Level == 2) {
      return level2;
    } else if constexpr (Level == 3) {
      return level3;
    } else if constexpr (Level == 4) {
      return level4;
    } else {
      return level5;
    }
  }
};

}  // namespace zemparoline::search
