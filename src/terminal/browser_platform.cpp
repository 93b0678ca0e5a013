// The browser page as the console's platform: keys typed in the page's terminal, frames drawn
// by it with the same escape sequences as a real terminal, the page's clocks and its end of the
// program.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/screen.hpp"
#include "terminal/browser_page.hpp"
#include "terminal/system_platform.hpp"
#include "terminal/terminal_glyphs.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {
namespace {

using console::InputStatus;
using console::MonotonicTime;
using console::TimeOfDay;

using Milliseconds = std::chrono::duration<double, std::milli>;

// The stack from the program's entry down to readKeys took under 600 bytes when measured; the
// room leaves plenty for deeper waits.
alignas(16) std::array<std::byte, 16 * 1024> gSuspendRoom{};

constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
constexpr int kMillisecondsPerHour = 60 * kMillisecondsPerMinute;

// What readKeys is told: the time left until the deadline, rounded up so that the wait never
// ends before it; negative without a deadline.
double timeoutFor(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  if (!deadline) return -1.0;
  if (*deadline <= now) return 0.0;
  return std::ceil(Milliseconds(*deadline - now).count());
}

class BrowserPage final : public console::Platform {
 public:
  BrowserPage() : renderer_(utf8GlyphBytes()) {}

  InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) override {
    for (;;) {
      std::array<char, 512> buffer{};
      const std::int32_t count =
          page::readKeys(buffer.data(), buffer.size(), timeoutFor(deadline, monotonicNow()));
      if (count > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        return InputStatus::Bytes;
      }
      // A timer may fire a little early; the deadline alone says when the time is up.
      if (deadline && monotonicNow() >= *deadline) return InputStatus::TimedOut;
    }
  }

  void present(const console::Screen& screen) override {
    const std::string frame = drawnYet_ ? renderer_.update(screen) : renderer_.redraw(screen);
    drawnYet_ = true;
    if (!frame.empty()) page::writeFrame(frame.data(), static_cast<std::uint32_t>(frame.size()));
  }

  MonotonicTime monotonicNow() override {
    return std::chrono::round<MonotonicTime>(Milliseconds(page::monotonicMilliseconds()));
  }

  TimeOfDay timeOfDay() override {
    const auto milliseconds = static_cast<int>(page::timeOfDayMilliseconds());
    return TimeOfDay{milliseconds / kMillisecondsPerHour,
                     milliseconds % kMillisecondsPerHour / kMillisecondsPerMinute,
                     milliseconds % kMillisecondsPerMinute / kMillisecondsPerSecond,
                     milliseconds % kMillisecondsPerSecond / 10};
  }

  void bell() override { page::writeFrame("\a", 1); }

  [[noreturn]] void exitProgram(int status, const console::Screen& finalScreen,
                                std::string_view message) override {
    present(finalScreen);
    if (!message.empty()) {
      std::fwrite(message.data(), 1, message.size(), stderr);
      std::fputc('\n', stderr);
      std::fflush(stderr);
    }
    page::endProgram(status);
  }

 private:
  TerminalRenderer renderer_;
  bool drawnYet_ = false;
};

}  // namespace

std::uint32_t page::suspendRoom() {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gSuspendRoom.data()));
}

std::uint32_t page::suspendRoomSize() {
  return static_cast<std::uint32_t>(gSuspendRoom.size());
}

// The page's terminal: Enter is a carriage return there, and Ctrl+J does nothing.
bool standardInputIsTerminal() {
  return true;
}

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<BrowserPage>();
}

}  // namespace zemparoline::terminal
