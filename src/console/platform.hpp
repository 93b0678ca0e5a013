#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zemparoline::console {

class Screen;

// A point on a clock that only moves forward, from an arbitrary start.
using MonotonicTime = std::chrono::nanoseconds;

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// ModifierPressed: a Shift, Ctrl or Alt key went down alone. It brings no bytes, and it is a key
// press only for the timed wait; only a console that reports such presses gives it.
enum class InputStatus { Bytes, TimedOut, EndOfInput, ModifierPressed };

// Everything the console needs from the machine. The real terminal and the scripted test
// double implement it; nothing else in the program touches the terminal, the clock or exit.
class Platform {
 public:
  virtual ~Platform() = default;

  // Waits until input arrives or the deadline passes (without a deadline, as long as it takes)
  // and appends the bytes that arrived.
  virtual InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) = 0;
  // Brings what the user sees up to date with the screen model.
  virtual void present(const Screen& screen) = 0;
  [[nodiscard]] virtual MonotonicTime monotonicNow() = 0;
  [[nodiscard]] virtual TimeOfDay timeOfDay() = 0;
  virtual void bell() = 0;
  // Ends the program with this exit status, showing the final screen; a non-empty message is
  // for the user and goes to the error stream.
  [[noreturn]] virtual void exitProgram(int status, const Screen& finalScreen,
                                        std::string_view message) = 0;
};

}  // namespace zemparoline::console
