// What the WebAssembly build computes where its libraries differ from the host's, one answer
// per line of standard input:
//   number TEXT       the bits of the value that the number reading gives TEXT, or "none"
//   sum A B C D E F   the bits of the magnitude sum of six numbers, which chooses the engine
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "console/number_reading.hpp"
#include "driver/run_driver.hpp"

namespace {

void printBits(double value) {
  std::printf("%016" PRIx64 "\n", std::bit_cast<std::uint64_t>(value));
}

void answerNumber(const std::string& text) {
  const std::optional<double> value = zemparoline::console::numberValue(text);
  if (value) {
    printBits(*value);
  } else {
    std::puts("none");
  }
}

void answerSum(const std::string& numbers) {
  std::istringstream in(numbers);
  zemparoline::PuzzleInput puzzle{};
  for (int entry = 1; entry <= zemparoline::PuzzleInput::kNumbers; ++entry) {
    int number = 0;
    in >> number;
    puzzle.entry(entry) = static_cast<std::int16_t>(number);
  }
  printBits(zemparoline::magnitudeSum(puzzle));
}

}  // namespace

int main() {
  std::string line;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "number") answerNumber(rest);
    if (word == "sum") answerSum(rest);
    line.clear();
  }
}
