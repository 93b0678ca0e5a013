#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "console/platform.hpp"

namespace zemparoline::console {

// A deadline of a wait; nothing is a wait without one.
using Deadline = std::optional<MonotonicTime>;

// The earlier of two deadlines: a wait without one ends at the other.
[[nodiscard]] constexpr Deadline earliest(Deadline first, Deadline second) {
  if (!first) return second;
  if (!second) return first;
  return std::min(*first, *second);
}

// The whole milliseconds a system wait is to take, from `now` to the deadline: rounded up, so
// that the wait never ends before it; 0 once it has passed; at most `longest`, the most that the
// system's wait takes (a longer wait just wakes and waits again). Nothing without a deadline.
[[nodiscard]] constexpr std::optional<std::int64_t> waitMilliseconds(Deadline deadline,
                                                                     MonotonicTime now,
                                                                     std::int64_t longest) {
  if (!deadline) return std::nullopt;
  if (*deadline <= now) return 0;
  const std::int64_t left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return std::min(left, longest);
}

}  // namespace zemparoline::console
