#include "console/deadline.hpp"

#include <gtest/gtest.h>

namespace zemparoline::console {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(Deadline, TheEarlierOfTwoWhereNothingHasNoLimit) {
  const MonotonicTime early = milliseconds(5);
  const MonotonicTime late = milliseconds(9);
  EXPECT_EQ(earliest(early, late), early);
  EXPECT_EQ(earliest(late, early), early);
  EXPECT_EQ(earliest(std::nullopt, late), late);
  EXPECT_EQ(earliest(late, std::nullopt), late);
  EXPECT_EQ(earliest(std::nullopt, std::nullopt), std::nullopt);
}

// A system wait of whole milliseconds never ends before the deadline, never blocks once it has
// passed, and never asks for more than the system takes.
TEST(Deadline, WaitMillisecondsRoundUpAndStayInRange) {
  const MonotonicTime now = milliseconds(1000);
  const struct {
    Deadline deadline;
    std::optional<std::int64_t> wait;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {now - milliseconds(3), 0},
      {now, 0},
      {now + nanoseconds(1), 1},
      {now + milliseconds(1), 1},
      {now + milliseconds(1) + nanoseconds(1), 2},
      {now + milliseconds(10'000), 10'000},
      {now + milliseconds(100'000), 50'000},
  };
  for (const auto& [deadline, wait] : cases) {
    EXPECT_EQ(waitMilliseconds(deadline, now, 50'000), wait)
        << (deadline ? (*deadline - now).count() : -1) << " ns";
  }
}

}  // namespace
}  // namespace zemparoline::console
