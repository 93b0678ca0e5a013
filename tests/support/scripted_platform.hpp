#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.hpp"
#include "console/screen.hpp"

namespace zemparoline::testing {

// Thrown by the scripted platform where the real one would end the process.
struct ProgramEnded {
  int status = 0;
  std::string message;
};

// A platform for tests: keys arrive as scripted, time moves only when the script or a wait
// moves it, and the end of the program is an exception that the test catches.
class ScriptedPlatform : public console::Platform {
 public:
  using Duration = std::chrono::nanoseconds;

  // Keys from a terminal, or (false) the bytes of a pipe, where a line feed ends a line.
  explicit ScriptedPlatform(bool inputIsTerminal = true) : inputIsTerminal_(inputIsTerminal) {}

  // Bytes typed now, or `delay` after the previous chunk arrived.
  void type(std::string_view bytes, Duration delay = Duration::zero());
  // Once the script is used up, every read gives these bytes: a writer that never stops.
  void typeEndlessly(std::string_view bytes) { endless_ = bytes; }
  // A Shift, Ctrl or Alt key pressed alone, as a console that reports such presses gives it.
  void pressModifier(Duration delay = Duration::zero());
  // The time of day at the start; it then follows the scripted clock.
  void setTimeOfDay(console::TimeOfDay start) { startOfDay_ = start; }
  // Every reading of the time of day first moves the clock on by this much.
  void setClockStep(Duration step) { clockStep_ = step; }
  void advance(Duration duration) { now_ += duration; }

  [[nodiscard]] int bells() const { return bells_; }
  [[nodiscard]] int presents() const { return presents_; }
  [[nodiscard]] const console::Screen& presentedScreen() const { return presented_; }
  [[nodiscard]] bool inputLeft() const { return !chunks_.empty(); }
  // What the user saw at each reading of the time of day, in order.
  [[nodiscard]] const std::vector<console::Screen>& screensAtClockReadings() const {
    return screensAtClockReadings_;
  }

  // Once the script is used up, a read without a deadline sees the end of input, where a real
  // one would wait forever; a read with a deadline waits until it, as for a user who types
  // nothing more.
  console::InputStatus readInput(std::string& bytes,
                                 std::optional<console::MonotonicTime> deadline) override;
  // The chunks that have arrived by now, and once the script is used up one read of the
  // endless writer's.
  console::InputStatus readQueued(std::string& bytes) override;
  [[nodiscard]] bool inputIsTerminal() const override { return inputIsTerminal_; }
  void present(const console::Screen& screen) override;
  console::MonotonicTime monotonicNow() override { return now_; }
  console::TimeOfDay timeOfDay() override;
  void bell() override { ++bells_; }
  // Throws the status and the message that the real platforms give for this end.
  [[noreturn]] void exitProgram(console::ProgramEnd end,
                                const console::Screen& finalScreen) override;

 private:
  struct Chunk {
    Duration arrival;
    std::string bytes;
    bool modifierAlone = false;
  };

  bool inputIsTerminal_;
  std::deque<Chunk> chunks_;
  std::string endless_;
  Duration lastArrival_ = Duration::zero();
  Duration now_ = Duration::zero();
  Duration clockStep_ = Duration::zero();
  console::TimeOfDay startOfDay_{12, 0, 0, 0};
  console::Screen presented_;
  std::vector<console::Screen> screensAtClockReadings_;
  int bells_ = 0;
  int presents_ = 0;
};

}  // namespace zemparoline::testing
