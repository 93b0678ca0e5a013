#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace zemparoline::console {

inline constexpr std::size_t kLongestLine = 255;

enum class EditOutcome {
  Editing,  // the key was taken
  Refused,  // the key was refused: the bell sounds, the line is unchanged
  Entered,  // Enter ended the editing
  Break,    // Ctrl+C: the program is to end
};

// The line input's editing: one line buffer, changed key by key and echoed into the screen
// model from where the cursor stood when the editing began.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen);

  EditOutcome apply(Key key);
  // The edit position to the end of the text, the cursor right after it.
  void moveToEnd();

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t editPosition() const { return position_; }
  [[nodiscard]] bool insertMode() const { return insertMode_; }

 private:
  // A long line takes up to five rows: 79 blanks before it and 255 characters.
  static constexpr int kMostRows = 5;

  EditOutcome applyCharacter(std::uint8_t code);
  EditOutcome applyExtended(ScanCode scanCode);
  EditOutcome place(std::uint8_t code);
  EditOutcome placeTab();
  void moveRight();
  void backspace();
  void deleteAt(std::size_t index);
  void eraseFrom(std::size_t index);
  void enter();

  void redrawFrom(std::size_t index, std::size_t end);
  void drawCell(std::size_t index);
  void placeCursor();
  // The screen row of the line's row `lineRow`, giving the line one more row when needed.
  int screenRowOf(std::size_t lineRow);
  void addRow();

  Screen& screen_;
  std::string text_;
  std::size_t position_ = 0;
  bool insertMode_ = false;
  int startColumn_ = 1;
  std::array<int, kMostRows> rows_{};  // screen row of each row of the line; 0 when scrolled off
  std::size_t rowCount_ = 1;
};

}  // namespace zemparoline::console
