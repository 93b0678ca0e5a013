#include "console/console.hpp"

#include <cstdlib>
#include <span>

namespace zemparoline::console {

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

std::string Console::readLine() {
  return {};
}

std::string Console::pollKey() {
  return {};
}

void Console::waitForKey(std::int32_t) {
  platform_.present(screen_);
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
  platform_.exitProgram(0, screen_, {});
  std::abort();  // a platform that comes back from the end is broken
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
