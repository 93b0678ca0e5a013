// The browser page as the console's platform: keys typed on the page, the screen shown in its
// 25 text rows, the page's clocks and its end of the program.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/deadline.hpp"
#include "console/screen.hpp"
#include "terminal/browser/browser_keys.hpp"
#include "terminal/browser/browser_page.hpp"
#include "terminal/browser/browser_rows.hpp"
#include "terminal/run_end.hpp"
#include "terminal/system_platform.hpp"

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
  InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) override {
    for (;;) {
      // A paste comes in large pieces.
      std::array<char, 4096> buffer{};
      const std::int32_t count =
          page::readKeys(buffer.data(), buffer.size(), timeoutFor(deadline, monotonicNow()));
      if (count == page::kPressOnly) return InputStatus::ModifierPressed;
      if (count > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        return InputStatus::Bytes;
      }
      // A timer may fire a little early; the deadline alone says when the time is up.
      if (deadline && monotonicNow() >= *deadline) return InputStatus::TimedOut;
    }
  }

  // The page's polls give only the keys pressed before the first of them, until the program
  // next waits: polling until nothing comes takes all that was queued, however much.
  InputStatus readQueued(std::string& bytes) override {
    const std::size_t before = bytes.size();
    for (;;) {
      std::array<char, 4096> buffer{};
      const std::int32_t count = page::readKeys(buffer.data(), buffer.size(), 0);
      if (count == page::kPressOnly) continue;
      if (count <= 0) break;
      bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return bytes.size() > before ? InputStatus::Bytes : InputStatus::TimedOut;
  }

  // The page's keys: Enter is a carriage return there, and Ctrl+J does nothing.
  [[nodiscard]] bool inputIsTerminal() const override { return true; }

  void present(const console::Screen& screen) override {
    for (const browser::RowText& row : rows_.changes(screen)) {
      page::showRow(row.row, row.text.data(), static_cast<std::uint32_t>(row.text.size()));
    }
    page::showCursor(screen.row(), screen.column(),
                     screen.cursorShape() == console::CursorShape::Insert ? 1 : 0);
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

  void bell() override { page::ring(); }

  // The final screen stays on the page, which is never handed back.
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

  browser::PageRows rows_;
};

}  // namespace

std::uint32_t page::suspendRoom() {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gSuspendRoom.data()));
}

std::uint32_t page::suspendRoomSize() {
  return static_cast<std::uint32_t>(gSuspendRoom.size());
}

std::int32_t page::keyBytes(std::int32_t keyCode, std::int32_t character, std::int32_t modifiers,
                            char* buffer, std::uint32_t capacity) {
  const browser::BrowserKey key = browser::browserKey(browser::BrowserKeyEvent{
      static_cast<std::uint16_t>(keyCode), static_cast<char16_t>(character),
      static_cast<std::uint32_t>(modifiers)});
  switch (key.kind) {
    case browser::BrowserKeyKind::Nothing:
      return 0;
    case browser::BrowserKeyKind::PressOnly:
      return page::kPressOnly;
    case browser::BrowserKeyKind::Bytes:
      break;
  }
  if (key.bytes.size() > capacity) return page::kNoRoom;
  key.bytes.copy(buffer, key.bytes.size());
  return static_cast<std::int32_t>(key.bytes.size());
}

std::int32_t page::keyPressOnly() {
  return page::kPressOnly;
}

std::int32_t page::keyNoRoom() {
  return page::kNoRoom;
}

double page::holdAfterKey(const char* bytes, std::uint32_t length) {
  return static_cast<double>(browser::holdAfter(std::string_view(bytes, length)).count());
}

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<BrowserPage>();
}

}  // namespace zemparoline::terminal
