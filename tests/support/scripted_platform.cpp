/*
 * Plays back queued input against a clock that moves only when a read, a time-of-day reading or a
 * test moves it. Chunks queue up with absolute arrival times; readInput takes one and may jump the
 * clock forward to it, while readQueued drains those already due and leaves the clock alone.
 * Presented screens are kept, and the end of the program leaves as an exception.
 */
#include "support/scripted_platform.hpp"

#include <algorithm>

#include "terminal/system_messages.hpp"

namespace zemparoline::testing {

void ScriptedPlatform::type(std::string_view bytes, Duration delay) {
  // Counting from the later of the last arrival and now keeps the queue in arrival order, which
  // the reads need as they look only at its front: last 50 ms, now 80 ms, delay 10 ms gives 90 ms.
  lastArrival_ = std::max(lastArrival_, now_) + delay;
  chunks_.push_back(Chunk{lastArrival_, std::string(bytes)});
}

void ScriptedPlatform::pressModifier(Duration delay) {
  type({}, delay);
  chunks_.back().modifierAlone = true;
}

console::InputStatus ScriptedPlatform::readInput(std::string& bytes,
                                                 std::optional<console::MonotonicTime> deadline) {
  if (!chunks_.empty() && (!deadline || chunks_.front().arrival <= *deadline)) {
    // A chunk that arrived earlier is read at the present time, without turning the clock back.
    now_ = std::max(now_, chunks_.front().arrival);
    const Chunk chunk = chunks_.front();
    chunks_.pop_front();
    if (chunk.modifierAlone) return console::InputStatus::ModifierPressed;
    bytes += chunk.bytes;
    return console::InputStatus::Bytes;
  }
  if (!endless_.empty()) {
    bytes += endless_;
    return console::InputStatus::Bytes;
  }
  if (!deadline) return console::InputStatus::EndOfInput;
  now_ = std::max(now_, *deadline);
  return console::InputStatus::TimedOut;
}

console::InputStatus ScriptedPlatform::readQueued(std::string& bytes) {
  const std::size_t before = bytes.size();
  while (!chunks_.empty() && chunks_.front().arrival <= now_) {
    if (!chunks_.front().modifierAlone) bytes += chunks_.front().bytes;
    chunks_.pop_front();
  }
  if (chunks_.empty()) bytes += endless_;
  return bytes.size() > before ? console::InputStatus::Bytes : console::InputStatus::TimedOut;
}

void ScriptedPlatform::present(const console::Screen& screen) {
  presented_ = screen;
  ++presents_;
}

console::TimeOfDay ScriptedPlatform::timeOfDay() {
  screensAtClockReadings_.push_back(presented_);
  now_ += clockStep_;
  using namespace std::chrono;
  constexpr long long kHundredthsPerDay = 24LL * 60 * 60 * 100;
  const long long start =
      ((startOfDay_.hours * 60LL + startOfDay_.minutes) * 60 + startOfDay_.seconds) * 100 +
      startOfDay_.hundredths;
  // The remainder wraps past midnight: 23:59:59.99 is 8639999, and 20 ms more gives 8640001, which
  // becomes 1, or 00:00:00.01.
  const long long hundredths =
      (start + duration_cast<milliseconds>(now_).count() / 10) % kHundredthsPerDay;
  const auto part = [](long long value) { return static_cast<int>(value); };
  return console::TimeOfDay{part(hundredths / 360000), part(hundredths / 6000 % 60),
                            part(hundredths / 100 % 60), part(hundredths % 100)};
}

void ScriptedPlatform::exitProgram(console::ProgramEnd end, const console::Screen& finalScreen) {
  presented_ = finalScreen;
  const terminal::EndReport report = terminal::endReport(end, true);
  throw ProgramEnded{report.status, report.message};
}

}  // namespace zemparoline::testing
