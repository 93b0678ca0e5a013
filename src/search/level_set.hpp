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
