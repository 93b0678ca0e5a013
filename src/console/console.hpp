#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/integer_form.hpp"
#include "console/keyboard.hpp"
#include "console/line_editor.hpp"
#include "console/number_reading.hpp"
#include "console/platform.hpp"
#include "console/screen.hpp"
#include "console/template_format.hpp"
#include "console/text.hpp"

namespace zemparoline::console {

enum class LineEnd : bool { No = false, Yes = true };

// The program's only way to the screen. Texts are byte strings of screen codes; the pure
// services (number reading, conversions, text builders, number formats) are free functions
// beside it.
class Console {
 public:
  // Input that is not a terminal ends its lines with a line feed, or a carriage return and a
  // line feed; on a terminal Ctrl+J does nothing in the line input.
  explicit Console(Platform& platform) : platform_(platform), keyboard_(platform, screen_) {
    keyboard_.setLineFeedIsEnter(!platform.inputIsTerminal());
  }

  // The title panel selects the text screen before it draws, as on a machine with other screen
  // modes. The model is only ever the 25 x 80 text screen, so there is nothing to switch, and
  // what the screen holds stays.
  void selectTextScreen() {}
  // Foreground 0 to 15 for later writing and clearing; other values are ignored.
  void setColour(std::int16_t foreground);
  void clearScreen();
  // Ends any pending wrap; a position off the screen is ignored.
  void setCursor(std::int16_t row, std::int16_t column);
  // The row the next character goes to, so it follows a pending wrap.
  [[nodiscard]] std::int16_t cursorRow() const;

  // A text or a number that does not fit in the rest of the row starts on the next row,
  // unless the cursor is already at column 1.
  void writeText(std::string_view text, LineEnd lineEnd);
  void writeNumber(std::int32_t value, LineEnd lineEnd);
  // Templates are written where the cursor is, without the fit rule.
  void writeTemplate(std::string_view pattern, std::initializer_list<std::int16_t> values,
                     LineEnd lineEnd);
  void writeTemplate(std::string_view pattern, float value, LineEnd lineEnd);

  // The line input: one edited line from the keyboard, and the item it holds. The end of the
  // input enters the line typed so far; with nothing typed it ends the program
  // (ProgramEnd::InputEnded). Ctrl+C ends it as finished.
  [[nodiscard]] std::string readLine();
  // The oldest key waiting: empty when there is none, one character, or code 0 and the scan
  // code of an extended key. Never waits.
  [[nodiscard]] std::string pollKey();
  // Returns at the first key pressed after the call, which stays queued, or when the time is
  // up; no limit for 0, negative or very large counts.
  void waitForKey(std::int32_t seconds);
  void beep();
  // Seconds since midnight, to a hundredth. The screen is brought up to date first, so that
  // what was written before a long computation is seen during it.
  [[nodiscard]] float clockSeconds();
  [[noreturn]] void endProgram();

  [[nodiscard]] const Screen& screen() const { return screen_; }

 private:
  void writeFitted(std::string_view text, LineEnd lineEnd);
  void writeAsIs(std::string_view text, LineEnd lineEnd);
  // The typing of one line up to Enter, or up to the end of the input.
  [[nodiscard]] std::string editLine();
  [[nodiscard]] std::string enteredAtTheEnd(LineEditor& editor);
  [[noreturn]] void breakProgram(LineEditor& editor);

  Platform& platform_;
  Screen screen_;
  Keyboard keyboard_;
};

// The item of an entered line, or nothing when the line is to be typed again: blanks at the
// front skipped, then a quoted text, or the text up to a comma without its trailing spaces;
// after it only blanks.
[[nodiscard]] std::optional<std::string> lineItem(std::string_view line);

}  // namespace zemparoline::console
