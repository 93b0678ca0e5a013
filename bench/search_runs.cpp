// One puzzle's complete search, run a given number of times without the screen and without
// Google Benchmark: for counts of the instructions a search executes under an emulator, where
// time says nothing (bench/instruction_counts.sh).
//
//   zemparoline_search_runs narrow|wide exhaustive|SET TIMES N1 N2 N3 N4 N5 N6 TARGET
//
// SET names the instruction set of the fast search's kernels (baseline, neon, avx2, avx512);
// zemparoline_search_runs --sets lists those that run here, one a line. A run prints one line,
// "N of TIMES searches found a chain", and ends with status 0; a request it does not take
// prints the usage and ends with status 2. The numbers are 1 to 10 and the target 101 to 1000,
// as the program takes them.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "search/lane_batch.hpp"
#include "search/lane_kernels.hpp"
#include "search/level_set.hpp"
#include "search/puzzle_input.hpp"
#include "search/search_record.hpp"
#include "search/step_rules.hpp"
#include "support/search/headless_search.hpp"

namespace zemparoline::search {
namespace {

constexpr int kEntries = 7;

struct Request {
  bool narrow = true;
  const LaneKernels* kernels = nullptr;  // null for the exhaustive search
  int times = 0;
  std::array<int, kEntries> entries{};
};

bool parseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

bool parseKernels(std::string_view name, const LaneKernels*& kernels) {
  if (name == "exhaustive") return true;
  for (const InstructionSet set : kInstructionSets) {
    if (nameOf(set) == name) {
      kernels = kernelsFor(set);
      return kernels != nullptr;
    }
  }
  return false;
}

bool parseRequest(int argc, char** argv, Request& request) {
  if (argc != 4 + kEntries) return false;
  const std::string_view engine = argv[1];
  if (engine != "narrow" && engine != "wide") return false;
  request.narrow = engine == "narrow";
  if (!parseKernels(argv[2], request.kernels)) return false;
  if (!parseInt(argv[3], request.times) || request.times < 0) return false;
  // Only the puzzles that the driver accepts: the lanes are exact for those alone, and a number
  // beyond 16 bits would not even reach the narrow engine as typed.
  for (int entry = 0; entry < kEntries; ++entry) {
    int& value = request.entries[static_cast<std::size_t>(entry)];
    const EntryRange& range = entry < kEntries - 1 ? kNumberRange : kTargetRange;
    if (!parseInt(argv[4 + entry], value) || !range.holds(value)) return false;
  }
  return true;
}

// The number of searches that found a chain.
template <typename Arithmetic, typename State>
int runSearches(const Request& request) {
  using Value = typename Arithmetic::Value;
  std::array<Value, 6> numbers{};
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    numbers[index] = static_cast<Value>(request.entries[index]);
  }
  const auto target = static_cast<Value>(request.entries[6]);
  State state;
  LevelSets<Value> sets;
  LaneBatch<Value> batch;
  int found = 0;
  for (int run = 0; run < request.times; ++run) {
    const bool hit =
        request.kernels == nullptr
            ? testing::searchHeadless<Arithmetic, State>(numbers, target, state, sets).found
            : testing::searchHeadlessFast<Arithmetic, State>(numbers, target, state, sets, batch,
                                                             *request.kernels)
                  .found;
    found += hit ? 1 : 0;
  }
  return found;
}

}  // namespace
}  // namespace zemparoline::search

int main(int argc, char** argv) {
  using namespace zemparoline::search;
  if (argc == 2 && std::string_view(argv[1]) == "--sets") {
    for (const InstructionSet set : kInstructionSets) {
      const std::string_view name = nameOf(set);
      if (kernelsFor(set) != nullptr)
        std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    }
    return 0;
  }
  Request request;
  if (!parseRequest(argc, argv, request)) {
    std::fprintf(stderr,
                 "usage: zemparoline_search_runs narrow|wide exhaustive|SET TIMES N1 N2 N3 N4 N5 "
                 "N6 TARGET\n       zemparoline_search_runs --sets\n"
                 "(SET an instruction set that runs here, N1 to N6 from 1 to 10, TARGET from 101 "
                 "to 1000)\n");
    return 2;
  }
  const int found = request.narrow ? runSearches<NarrowArithmetic, NarrowRecord>(request)
                                   : runSearches<WideArithmetic, WideRecord>(request);
  std::printf("%d of %d searches found a chain\n", found, request.times);
  return 0;
}
