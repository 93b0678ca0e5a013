#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace zemparoline::testing {

// A character that test names do not allow, spelt out.
[[nodiscard]] inline std::string spelt(char character) {
  struct Spelling {
    char character;
    std::string_view word;
  };
  static constexpr std::array kSpellings{
      Spelling{' ', "blank"},  Spelling{'.', "dot"},  Spelling{',', "comma"},
      Spelling{'-', "minus"},  Spelling{'+', "plus"}, Spelling{'%', "percent"},
      Spelling{'&', "amp"},    Spelling{'#', "hash"}, Spelling{'!', "bang"},
      Spelling{'$', "dollar"}, Spelling{'@', "at"},   Spelling{'\t', "tab"}};
  for (const Spelling& spelling : kSpellings) {
    if (spelling.character == character) return std::string(spelling.word);
  }
  return "code" + std::to_string(static_cast<unsigned char>(character));
}

// Test names allow letters, digits and underscores only. A text becomes its letters and digits,
// with each other character spelt out between underscores: "1.5%" gives "1_dot_5_percent",
// "&HA" gives "amp_HA", and the empty text gives "empty".
[[nodiscard]] inline std::string nameOfText(std::string_view text) {
  if (text.empty()) return "empty";
  std::string name;
  bool afterSpelling = false;
  for (const char character : text) {
    const bool allowed = std::isalnum(static_cast<unsigned char>(character)) != 0;
    if (!name.empty() && (!allowed || afterSpelling)) name += '_';
    name += allowed ? std::string(1, character) : spelt(character);
    afterSpelling = !allowed;
  }
  return name;
}

// Numbers joined by underscores: {1, 8, 8} gives "1_8_8", and -3 gives "minus_3".
template <typename Numbers>
[[nodiscard]] std::string nameOfNumbers(const Numbers& numbers) {
  std::string name;
  for (const auto number : numbers) {
    if (!name.empty()) name += '_';
    name += nameOfText(std::to_string(number));
  }
  return name;
}

}  // namespace zemparoline::testing
