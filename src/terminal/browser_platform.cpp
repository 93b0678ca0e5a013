// The browser page as the console's platform: keys typed in the page's terminal, frames drawn
// by it with the same escape sequences as a real terminal, the page's clocks and its end of the
// program.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/deadline.hpp"
#include "console/screen.hpp"
#include "terminal/browser_page.hpp"
#include "terminal/run_end.hpp"
#include "terminal/system_platform.hpp"
#include "terminal/terminal_glyphs.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {
namespace {

using console::InputStatus;
using console::MonotonicTime;
using console::TimeOfDay;

using Milliseconds = std::chrono::duration<double, std::milli>;

// readKeys waits without a limit for a negative time. The page's timers take at most 2^31 - 1
// ms; a longer wait wakes and waits again.
constexpr std::int64_t kLongestKeyWait = (std::int64_t{1} << 31) - 1;

// The stack from the program's entry down to readKeys took under 600 bytes when measured; the
// room leaves plenty for deeper waits.
alignas(16) std::array<std::byte, 16 * 1024> gSuspendRoom{};

constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
constexpr int kMillisecondsPerHour = 60 * kMillisecondsPerMinute;

double timeoutFor(std::optional<MonotonicTime> deadline, MonotonicTime now) {
  return static_cast<double>(
      console::waitMilliseconds(deadline, now, kLongestKeyWait).value_or(-1));
}

class BrowserPage final : public console::Platform, private RunEndSteps {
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

  // The page's terminal: Enter is a carriage return there, and Ctrl+J does nothing.
  [[nodiscard]] bool inputIsTerminal() const override { return true; }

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

  // The final screen stays on the page's terminal, which is never handed back.
  [[noreturn]] void exitProgram(console::ProgramEnd end,
                                const console::Screen& finalScreen) override {
    endRun(*this, true, end, finalScreen);
  }

 private:
  bool drawAndHandBack(const console::Screen& finalScreen) override {
    present(finalScreen);
    return true;
  }
  void restoreKeyboard() override {}
  bool writeScreenText(std::string_view /*text*/) override { return true; }
  void writeError(std::string_view message) override {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
  }
  [[noreturn]] void exitProcess(int status) override { page::endProgram(status); }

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

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<BrowserPage>();
}

}  // namespace zemparoline::terminal
