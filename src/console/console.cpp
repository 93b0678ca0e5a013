#include "console/console.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace zemparoline::console {
namespace {

constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::string_view kBreakNotice = "*Break*";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::chrono::milliseconds kBreakPause{300};

// Waits beyond this many seconds, and waits of 0 or fewer, have no limit.
constexpr std::int32_t kLongestTimedWait = 131071;

// 18 x n + n / 5 ticks of the 18.2 Hz clock, the fifth rounded to the nearest tick; nothing for
// a wait without a limit.
std::optional<MonotonicTime> timedWaitLength(std::int32_t seconds) {
  if (seconds <= 0 || seconds > kLongestTimedWait) return std::nullopt;
  const std::int64_t ticks = 18 * std::int64_t{seconds} + (std::int64_t{seconds} + 2) / 5;
  // One tick is 1 / 18.2 s = 5 / 91 s.
  return MonotonicTime(ticks * 5'000'000'000 / 91);
}

}  // namespace

void Console::setColour(std::int16_t foreground) {
  if (foreground < 0 || foreground > 15) return;
  screen_.setForeground(static_cast<std::uint8_t>(foreground));
}

void Console::clearScreen() {
  screen_.clear();
}

void Console::setCursor(std::int16_t row, std::int16_t column) {
  screen_.setCursor(row, column);
}

std::int16_t Console::cursorRow() const {
  return static_cast<std::int16_t>(screen_.nextCharacterRow());
}

void Console::writeText(std::string_view text, LineEnd lineEnd) {
  writeFitted(text, lineEnd);
}

void Console::writeNumber(std::int32_t value, LineEnd lineEnd) {
  writeFitted(integerForm(value), lineEnd);
}

void Console::writeTemplate(std::string_view pattern, std::initializer_list<std::int16_t> values,
                            LineEnd lineEnd) {
  writeAsIs(formatTemplate(pattern, std::span<const std::int16_t>(values.begin(), values.size())),
            lineEnd);
}

void Console::writeTemplate(std::string_view pattern, float value, LineEnd lineEnd) {
  writeAsIs(formatTemplate(pattern, value), lineEnd);
}

std::optional<std::string> lineItem(std::string_view line) {
  const auto isBlank = [](char character) {
    return character == ' ' || character == '\t' || character == '\n';
  };
  const auto start = std::find_if_not(line.begin(), line.end(), isBlank);
  const std::string_view rest = line.substr(static_cast<std::size_t>(start - line.begin()));

  if (!rest.empty() && rest.front() == '"') {
    const std::size_t closing = rest.find('"', 1);
    if (closing == std::string_view::npos) return std::string(rest.substr(1));
    const std::string_view after = rest.substr(closing + 1);
    if (!std::all_of(after.begin(), after.end(), isBlank)) return std::nullopt;
    return std::string(rest.substr(1, closing - 1));
  }
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t kept = rest.find_last_not_of(' ');
  return std::string(kept == std::string_view::npos ? std::string_view{}
                                                    : rest.substr(0, kept + 1));
}

std::string Console::readLine() {
  for (;;) {
    const std::string line = editLine();
    screen_.setCursorShape(CursorShape::Overwrite);
    if (std::optional<std::string> item = lineItem(line)) return *std::move(item);
    // The refused text stays; the notice goes under it and the typing starts again below.
    screen_.lineEnd();
    writeAsIs(kRedoFromStart, LineEnd::Yes);
  }
}

std::string Console::pollKey() {
  const std::optional<Key> key = keyboard_.poll();
  return key ? keyText(*key) : std::string{};
}

void Console::waitForKey(std::int32_t seconds) {
  platform_.present(screen_);
  const std::optional<MonotonicTime> length = timedWaitLength(seconds);
  const std::optional<MonotonicTime> deadline =
      length ? std::optional<MonotonicTime>(platform_.monotonicNow() + *length) : std::nullopt;
  keyboard_.waitForNewKey(deadline);
}

void Console::beep() {
  platform_.bell();
}

float Console::clockSeconds() {
  platform_.present(screen_);
  const TimeOfDay time = platform_.timeOfDay();
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  return static_cast<float>(hundredths) / 100.0F;
}

void Console::endProgram() {
  platform_.exitProgram(ProgramEnd::Finished, screen_);
  std::abort();  // a platform that comes back from the end is broken
}

std::string Console::editLine() {
  LineEditor editor(screen_);
  for (;;) {
    const std::optional<Key> key = keyboard_.next();
    if (!key) return enteredAtTheEnd(editor);
    const EditOutcome outcome = editor.apply(*key);
    // The cursor shows the mode while the line is edited.
    screen_.setCursorShape(editor.insertMode() ? CursorShape::Insert : CursorShape::Overwrite);
    switch (outcome) {
      case EditOutcome::Editing:
        break;
      case EditOutcome::Refused:
        beep();
        break;
      case EditOutcome::Entered:
        return editor.text();
      case EditOutcome::Break:
        breakProgram(editor);
    }
  }
}

// A file saved without a line end after its last line still enters that line; with nothing
// typed on the line there is nothing to enter, and the program ends.
std::string Console::enteredAtTheEnd(LineEditor& editor) {
  if (editor.text().empty()) platform_.exitProgram(ProgramEnd::InputEnded, screen_);
  (void)editor.apply(Key::character(key_code::kEnter));
  return editor.text();
}

void Console::breakProgram(LineEditor& editor) {
  screen_.setCursorShape(CursorShape::Overwrite);
  editor.moveToEnd();
  writeAsIs(kBreakNotice, LineEnd::Yes);
  writeAsIs(kHitAnyKey, LineEnd::No);
  // The pause lets go of keys still held and typed ahead; the key that ends the program is
  // one pressed after it. The end of the input counts as that key.
  keyboard_.discardUntil(platform_.monotonicNow() + kBreakPause);
  (void)keyboard_.next();
  screen_.lineEnd();
  endProgram();
}

void Console::writeFitted(std::string_view text, LineEnd lineEnd) {
  const bool tooLong = text.size() > static_cast<std::size_t>(screen_.roomOnRow());
  if (tooLong && screen_.column() != 1) screen_.lineEnd();
  writeAsIs(text, lineEnd);
}

void Console::writeAsIs(std::string_view text, LineEnd lineEnd) {
  for (const char byte : text) screen_.put(static_cast<std::uint8_t>(byte));
  if (lineEnd == LineEnd::Yes) screen_.lineEnd();
}

}  // namespace zemparoline::console
