/*
 * Edits one line of text and echoes it on the screen, where it may run over several rows. A key
 * passed to apply is looked up in the binding tables, may switch insert mode off, then changes
 * text_ and position_, redraws the cells affected and sets the cursor. Drawing turns an index in
 * the text into a screen cell through startColumn_ and rows_. The entries of rows_ are added when
 * a cell first needs them and are moved up when the window scrolls, so they have to stay in step
 * with the screen.
 */
#include "console/line_editor.hpp"

#include <algorithm>

namespace zemparoline::console {
namespace {

enum class Action : std::uint8_t {
  Place,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  EraseToEnd,
  EraseLine,
  ToggleInsert,
  Tab,
  Break,
  Nothing,
  Refuse,
};

// What a key does to the insert mode: keeps it, switches it off before it acts, or is the
// key that switches it.
enum class Mode : std::uint8_t { Kept, Off, Switched };

struct Binding {
  Action action;
  Mode mode;
};

constexpr Binding kPlace{Action::Place, Mode::Kept};
constexpr Binding kRefuse{Action::Refuse, Mode::Kept};

// Character codes 0 to 31 as keys.
constexpr std::array<Binding, 32> kControlBindings = {{
    kRefuse,                                 // 0  Ctrl+2
    kPlace,                                  // 1  Ctrl+A
    {Action::WordLeft, Mode::Off},           // 2  Ctrl+B
    {Action::Break, Mode::Kept},             // 3  Ctrl+C
    kPlace,                                  // 4  Ctrl+D
    {Action::EraseToEnd, Mode::Off},         // 5  Ctrl+E
    {Action::WordRight, Mode::Off},          // 6  Ctrl+F
    kRefuse,                                 // 7  Ctrl+G
    {Action::Backspace, Mode::Kept},         // 8  Ctrl+H, Backspace
    {Action::Tab, Mode::Kept},               // 9  Ctrl+I, Tab
    {Action::Nothing, Mode::Off},            // 10 Ctrl+J
    {Action::Home, Mode::Off},               // 11 Ctrl+K
    kRefuse,                                 // 12 Ctrl+L
    {Action::Enter, Mode::Off},              // 13 Ctrl+M, Enter
    {Action::End, Mode::Off},                // 14 Ctrl+N
    kPlace,                                  // 15 Ctrl+O
    kPlace,                                  // 16 Ctrl+P
    kPlace,                                  // 17 Ctrl+Q
    {Action::ToggleInsert, Mode::Switched},  // 18 Ctrl+R
    kPlace,                                  // 19 Ctrl+S
    {Action::Nothing, Mode::Kept},           // 20 Ctrl+T: there is no line of key labels
    {Action::EraseLine, Mode::Off},          // 21 Ctrl+U
    kPlace,                                  // 22 Ctrl+V
    kPlace,                                  // 23 Ctrl+W
    kPlace,                                  // 24 Ctrl+X
    kPlace,                                  // 25 Ctrl+Y
    kPlace,                                  // 26 Ctrl+Z
    {Action::EraseLine, Mode::Off},          // 27 Esc
    {Action::Right, Mode::Off},              // 28 Ctrl+Backslash
    {Action::Left, Mode::Off},               // 29 Ctrl+]
    kRefuse,                                 // 30 Ctrl+^
    kRefuse,                                 // 31 Ctrl+_
}};

struct ExtendedBinding {
  ScanCode scanCode;
  Binding binding;
};

// Every other extended key is refused.
constexpr ExtendedBinding kExtendedBindings[] = {
    {ScanCode::Home, {Action::Home, Mode::Off}},
    {ScanCode::End, {Action::End, Mode::Off}},
    {ScanCode::Left, {Action::Left, Mode::Off}},
    {ScanCode::Right, {Action::Right, Mode::Off}},
    {ScanCode::CtrlLeft, {Action::WordLeft, Mode::Off}},
    {ScanCode::CtrlRight, {Action::WordRight, Mode::Off}},
    {ScanCode::CtrlEnd, {Action::EraseToEnd, Mode::Off}},
    {ScanCode::Insert, {Action::ToggleInsert, Mode::Switched}},
    {ScanCode::Delete, {Action::Delete, Mode::Kept}},
    {ScanCode::F1, {Action::Nothing, Mode::Kept}},
    {ScanCode::F2, {Action::Nothing, Mode::Kept}},
    {ScanCode::F3, {Action::Nothing, Mode::Kept}},
    {ScanCode::F4, {Action::Nothing, Mode::Kept}},
    {ScanCode::F5, {Action::Nothing, Mode::Kept}},
    {ScanCode::F6, {Action::Nothing, Mode::Kept}},
    {ScanCode::F7, {Action::Nothing, Mode::Kept}},
    {ScanCode::F8, {Action::Nothing, Mode::Kept}},
    {ScanCode::F9, {Action::Nothing, Mode::Kept}},
    {ScanCode::F10, {Action::Nothing, Mode::Kept}},
    {ScanCode::F11, {Action::Nothing, Mode::Kept}},
    {ScanCode::F12, {Action::Nothing, Mode::Kept}},
};

// Extended keys are sorted out first because scan codes share their numbers with characters: Home
// is 71, which as a character code is G. Codes from 32 up are placed as text.
Binding bindingOf(Key key) {
  if (key.isExtended()) {
    for (const ExtendedBinding& entry : kExtendedBindings) {
      if (key.is(entry.scanCode)) return entry.binding;
    }
    return kRefuse;
  }
  if (key.code() < kControlBindings.size()) return kControlBindings[key.code()];
  return kPlace;
}

// Letters outside A to Z, such as accented ones, count as gaps between words.
bool isWordCharacter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9');
}

constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kColumns = kScreenColumns;

}  // namespace

LineEditor::LineEditor(Screen& screen) : screen_(screen) {
  // A prompt that filled its row leaves the echo to start on the next one.
  if (screen_.pendingWrap()) screen_.lineEnd();
  // Taken after the line end above, so that column and row are those of the first character typed.
  startColumn_ = screen_.column();
  rows_[0] = screen_.row();
  text_.reserve(kLongestLine);
}

EditOutcome LineEditor::apply(Key key) {
  const Binding binding = bindingOf(key);
  // Done before the action, so the blank that Right places at the end of the line already finds
  // insert mode off.
  if (binding.mode == Mode::Off) insertMode_ = false;

  EditOutcome outcome = EditOutcome::Editing;
  switch (binding.action) {
    case Action::Place:
      outcome = place(key.code());
      break;
    case Action::Enter:
      enter();
      // Returns without placeCursor, which would pull the cursor back up into the text after the
      // line end.
      return EditOutcome::Entered;
    case Action::Backspace:
      backspace();
      break;
    case Action::Delete:
      if (position_ < text_.size()) deleteAt(position_);
      break;
    case Action::Left:
      if (position_ > 0) --position_;
      break;
    case Action::Right:
      if (position_ < text_.size()) {
        ++position_;
      } else {
        // At the end of the text, Right types a blank and lengthens the line, so it can be refused
        // when the line is full.
        outcome = place(' ');
      }
      break;
    case Action::Home:
      position_ = 0;
      break;
    case Action::End:
      position_ = text_.size();
      break;
    // Skips the gap before the cursor, then the word before that. In "ab, cd" position 6 goes to
    // 4, and 4 goes to 0.
    case Action::WordLeft:
      while (position_ > 0 && !isWordCharacter(text_[position_ - 1])) --position_;
      while (position_ > 0 && isWordCharacter(text_[position_ - 1])) --position_;
      break;
    // Leaves the current word, then crosses the gap to the next one. In "ab, cd" position 0 goes
    // to 4, and 4 goes to the end at 6.
    case Action::WordRight:
      while (position_ < text_.size() && isWordCharacter(text_[position_])) ++position_;
      while (position_ < text_.size() && !isWordCharacter(text_[position_])) ++position_;
      break;
    case Action::EraseToEnd:
      eraseFrom(position_);
      break;
    case Action::EraseLine:
      eraseFrom(0);
      position_ = 0;
      break;
    case Action::ToggleInsert:
      insertMode_ = !insertMode_;
      break;
    case Action::Tab:
      outcome = placeTab();
      break;
    case Action::Break:
      return EditOutcome::Break;
    case Action::Nothing:
      break;
    case Action::Refuse:
      return EditOutcome::Refused;
  }
  // Also reached when place or placeTab refused: drawing moves the screen's cursor, and a tab may
  // have placed some blanks before the line was full.
  placeCursor();
  return outcome;
}

void LineEditor::moveToEnd() {
  position_ = text_.size();
  placeCursor();
}

// Only a character that lengthens the text can be refused; overwriting still works in a full line.
// Inserting x at position 1 of "abc" gives "axbc" and redraws cells 1 to 3, since the characters
// behind it have moved.
EditOutcome LineEditor::place(std::uint8_t code) {
  const char character = static_cast<char>(code);
  const bool atEnd = position_ == text_.size();
  if (atEnd || insertMode_) {
    if (text_.size() >= kLongestLine) return EditOutcome::Refused;
    text_.insert(position_, 1, character);
    redrawFrom(position_, text_.size());
  } else {
    text_[position_] = character;
    drawCell(position_);
  }
  ++position_;
  return EditOutcome::Editing;
}

EditOutcome LineEditor::placeTab() {
  // Stops are counted from the start of the text, not from the screen's edge: position 10 takes 6
  // blanks to reach 16, and position 8 takes a full 8. The number is fixed before the loop because
  // place moves position_.
  const std::size_t blanks = kTabWidth - position_ % kTabWidth;
  for (std::size_t count = 0; count < blanks; ++count) {
    if (place(' ') == EditOutcome::Refused) return EditOutcome::Refused;
  }
  return EditOutcome::Editing;
}

void LineEditor::backspace() {
  if (text_.empty()) return;
  // At the start of the line it takes the first character instead.
  const std::size_t index = position_ == 0 ? 0 : position_ - 1;
  deleteAt(index);
  position_ = index;
}

void LineEditor::deleteAt(std::size_t index) {
  // The old length is kept so that the redraw also blanks the cell left over at the end. Deleting
  // index 1 of "abc" draws c in cell 1 and a blank in cell 2.
  const std::size_t oldLength = text_.size();
  text_.erase(index, 1);
  redrawFrom(index, oldLength);
}

void LineEditor::eraseFrom(std::size_t index) {
  const std::size_t oldLength = text_.size();
  // The index must not exceed the length, or resize would lengthen the text instead of cutting it.
  text_.resize(index);
  redrawFrom(index, oldLength);
}

void LineEditor::enter() {
  // The line end is given at position_, not at the end of the text, which can lie rows further
  // down.
  placeCursor();
  screen_.lineEnd();
}

void LineEditor::redrawFrom(std::size_t index, std::size_t end) {
  for (std::size_t cell = index; cell < end; ++cell) drawCell(cell);
}

// Cells past the end of the text are drawn blank.
void LineEditor::drawCell(std::size_t index) {
  // The start column counts from 1 and the offset from 0. With a start in column 75, index 10 has
  // offset 84, which is the second row of the line, column 5.
  const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + index;
  const int row = screenRowOf(offset / kColumns);
  // Row 0 stands for a part of the line that is not on the screen; its text still changes, but
  // nothing is drawn.
  if (row == 0) return;
  screen_.setCursor(row, static_cast<int>(offset % kColumns) + 1);
  screen_.put(index < text_.size() ? static_cast<std::uint8_t>(text_[index]) : std::uint8_t{' '});
}

void LineEditor::placeCursor() {
  const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + position_;
  // With a start in column 1 and 80 characters, position 80 has offset 80. Asking for its row
  // would add one, and perhaps scroll, before a character needs it. An empty line starting in
  // column 1 is kept out by the test for a position above 0.
  if (position_ > 0 && position_ == text_.size() && offset % kColumns == 0) {
    // Right after a character in column 80 the cursor waits to wrap, as after typing it.
    drawCell(position_ - 1);
    return;
  }
  const int row = screenRowOf(offset / kColumns);
  if (row != 0) screen_.setCursor(row, static_cast<int>(offset % kColumns) + 1);
}

int LineEditor::screenRowOf(std::size_t lineRow) {
  while (rowCount_ <= lineRow && rowCount_ < rows_.size()) addRow();
  // Gives 0 when rows_ has no place left for the row, the same value as for a row scrolled off the
  // top.
  return lineRow < rowCount_ ? rows_[lineRow] : 0;
}

void LineEditor::addRow() {
  // Needs at least one row recorded already and a free place in rows_, which the loop in
  // screenRowOf checks.
  const int last = rows_[rowCount_ - 1];
  if (last >= 1 && last < kTextWindowRows) {
    rows_[rowCount_++] = last + 1;
    return;
  }
  // Going on from row 24, or from row 25, scrolls the text window; row 25 stays where it is.
  screen_.setCursor(std::max(last, kTextWindowRows), kScreenColumns);
  screen_.lineEnd();
  // The recorded rows follow the text the scroll moved. Rows 22, 23, 24 become 21, 22, 23, and the
  // new one is 24. A row that leaves the top becomes 0 and stays 0.
  for (std::size_t index = 0; index < rowCount_; ++index) {
    int& row = rows_[index];
    if (row >= 1 && row <= kTextWindowRows) --row;
  }
  rows_[rowCount_++] = kTextWindowRows;
}

}  // namespace zemparoline::console
