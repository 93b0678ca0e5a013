/*
 * Drives the line editor with scripted keys and checks both the text it holds and the echo it
 * leaves on the screen. The helper places the cursor, starts a new editor there, applies the keys
 * one by one and returns the text, edit position, mode and number of refused keys. Tests of the
 * echo also read the rows and the cursor, and some build the editor themselves to look at the
 * screen between keys. The edit position counts from 0, screen rows and columns from 1. The last
 * test covers how a finished line is turned into an item.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/screen_rows.hpp"

namespace zemparoline::console {
namespace {

const Key kHome = Key::extended(ScanCode::Home);
const Key kEnd = Key::extended(ScanCode::End);
const Key kLeft = Key::extended(ScanCode::Left);
const Key kRight = Key::extended(ScanCode::Right);
const Key kIns = Key::extended(ScanCode::Insert);
const Key kDel = Key::extended(ScanCode::Delete);
const Key kCtrlLeft = Key::extended(ScanCode::CtrlLeft);
const Key kCtrlRight = Key::extended(ScanCode::CtrlRight);
const Key kCtrlEnd = Key::extended(ScanCode::CtrlEnd);
const Key kBackspace = Key::character(key_code::kBackspace);
const Key kTab = Key::character(key_code::kTab);
const Key kEsc = Key::character(key_code::kEscape);
const Key kEnter = Key::character(key_code::kEnter);

// Gives the control code of a key by its distance from '@': 'H' is 72, less 64 makes 8, which is
// Backspace. Letters must be capitals, since 'h' would give 40, a plain character.
Key ctrl(char letter) {
  return Key::character(static_cast<std::uint8_t>(letter - '@'));
}

// Keys in order: characters of a text, or single keys.
struct Keys {
  std::vector<Key> keys;
  // Each part is itself converted to Keys and then appended, which lets one list mix text, single
  // keys and earlier sequences, as in {line, kHome, ctrl('F')}.
  Keys(std::initializer_list<Keys> parts) {
    for (const Keys& part : parts) keys.insert(keys.end(), part.keys.begin(), part.keys.end());
  }
  // Reads up to the terminating NUL, so code 0 can't be typed through a text and is passed as
  // Key::character(0). The cast keeps codes above 127 from turning negative where char is signed.
  Keys(const char* text) {  // NOLINT: typed text reads best as a literal
    for (const char* c = text; *c != '\0'; ++c) {
      keys.push_back(Key::character(static_cast<std::uint8_t>(*c)));
    }
  }
  Keys(Key key) : keys{key} {}  // NOLINT
};

struct Typed {
  std::string text;
  std::size_t position;
  bool insertMode;
  int refusals;
};

class LineEditorTest : public ::testing::Test {
 protected:
  // The cursor is set before the editor is built because the line starts wherever the cursor then
  // stands. The screen is not cleared between calls, so rows written by an earlier call in the
  // same test remain and can be checked later. The editor ends with the call; what the caller
  // needs is returned by value.
  Typed type(const Keys& keys, int row = 3, int column = 1) {
    screen.setCursor(row, column);
    LineEditor editor(screen);
    int refusals = 0;
    for (const Key key : keys.keys) {
      if (editor.apply(key) == EditOutcome::Refused) ++refusals;
    }
    return {editor.text(), editor.editPosition(), editor.insertMode(), refusals};
  }
  std::string row(int number) const { return testing::storedRow(screen, number); }

  Screen screen;
};

struct EditCase {
  const char* name;
  Keys keys;
  std::string text;
  std::size_t position;
};

TEST_F(LineEditorTest, EditingKeysChangeTheBuffer) {
  const std::string long255(255, 'x');
  // The position is checked along with the text because many keys change only one of them. For a
  // tab, "ab" gets six blanks to reach position 8, and "c" then ends at 9. In overwrite mode a tab
  // from position 1 of "xbcdefghij" blanks the seven characters up to position 8 and leaves "ij"
  // in place. In "insert kept by backspace" the 2 goes, the position becomes 1, and x is put in
  // before the 3 rather than over it.
  const EditCase cases[] = {
      {"home backspace deletes the first", {"15", kHome, kBackspace}, "5", 0},
      {"right at the end adds a blank", {"7", kRight}, "7 ", 2},
      {"insert mode", {"10", kHome, kIns, "9"}, "910", 1},
      {"overwrite mode", {"10", kHome, "9"}, "90", 1},
      {"backspace in the middle", {"abc", kLeft, kBackspace}, "ac", 1},
      {"backspace on an empty line", {kBackspace, kBackspace}, "", 0},
      {"ctrl+h is backspace", {"ab", ctrl('H')}, "a", 1},
      {"del at the position", {"abc", kHome, kDel}, "bc", 0},
      {"del at the end does nothing", {"abc", kDel}, "abc", 3},
      {"left stops at the start", {"ab", kLeft, kLeft, kLeft, "x"}, "xb", 1},
      {"home and end", {"abc", kHome, kEnd, "d"}, "abcd", 4},
      {"ctrl+end erases to the end", {"abcdef", kHome, kRight, kRight, kCtrlEnd}, "ab", 2},
      {"ctrl+e is ctrl+end", {"abcdef", kLeft, kLeft, ctrl('E')}, "abcd", 4},
      {"esc erases the line", {"abc", kLeft, kEsc, "x"}, "x", 1},
      {"ctrl+u is esc", {"abc", ctrl('U')}, "", 0},
      {"tab to the next multiple of 8", {"ab", kTab, "c"}, "ab      c", 9},
      {"tab at a multiple of 8", {"abcdefgh", kTab}, "abcdefgh        ", 16},
      {"tab overwrites in overwrite mode", {"abcdefghij", kHome, "x", kTab}, "x       ij", 8},
      {"tab inserts in insert mode", {"ab", kHome, kIns, kTab}, "        ab", 8},
      {"insert switched off by an arrow", {"10", kHome, kIns, kRight, kLeft, "9"}, "90", 1},
      {"insert kept by backspace", {"123", kLeft, kIns, kBackspace, "x"}, "1x3", 2},
      {"insert kept by del", {"123", kLeft, kLeft, kIns, kDel, "9"}, "193", 2},
      {"ins twice is overwrite", {"10", kHome, kIns, kIns, "9"}, "90", 1},
      {"ctrl+r is ins", {"10", kHome, ctrl('R'), "9"}, "910", 1},
      {"ctrl+j does nothing but ends insert", {"10", kHome, kIns, ctrl('J'), "9"}, "90", 1},
      {"f1 keeps insert", {"10", kHome, kIns, Key::extended(ScanCode::F1), "9"}, "910", 1},
      {"ctrl+t does nothing", {"ab", ctrl('T')}, "ab", 2},
      {"ctrl+k, ctrl+n are home and end", {"ab", ctrl('K'), "x", ctrl('N'), "y"}, "xby", 3},
      {"ctrl+] and ctrl+\\ are left and right",
       {"ab", ctrl(']'), ctrl(']'), ctrl('\\'), "x"},
       "ax",
       2},
      {"control characters are placed", {ctrl('A'), ctrl('D'), ctrl('Z')}, "\x01\x04\x1a", 3},
      {"codes above 127 are placed", {Key::character(186), Key::character(255)}, "\xba\xff", 2},
      {"overwrite at 255 is allowed", {long255.c_str(), kHome, "y"}, 'y' + long255.substr(1), 1},
  };
  for (const EditCase& c : cases) {
    const Typed typed = type(c.keys);
    EXPECT_EQ(typed.text, c.text) << c.name;
    EXPECT_EQ(typed.position, c.position) << c.name;
  }
}

// What a key does to the mode: keeps it, switches insert mode off before it acts, or switches
// between overwrite and insert mode.
enum class ModeChange { Kept, Off, Switched };

struct ModeCase {
  const char* name;
  Key key;
  ModeChange change;
};

TEST_F(LineEditorTest, EachEditingKeyKeepsTheModeSwitchesInsertOffOrSwitchesIt) {
  using enum ModeChange;
  const ModeCase cases[] = {
      {"a letter", Key::character('a'), Kept},
      {"a blank", Key::character(' '), Kept},
      {"code 255", Key::character(255), Kept},
      {"ctrl+a", ctrl('A'), Kept},
      {"ctrl+z", ctrl('Z'), Kept},
      {"enter", kEnter, Off},
      {"backspace", kBackspace, Kept},
      {"ctrl+h", ctrl('H'), Kept},
      {"del", kDel, Kept},
      {"left", kLeft, Off},
      {"ctrl+]", ctrl(']'), Off},
      {"right", kRight, Off},
      {"ctrl+\\", ctrl('\\'), Off},
      {"home", kHome, Off},
      {"ctrl+k", ctrl('K'), Off},
      {"end", kEnd, Off},
      {"ctrl+n", ctrl('N'), Off},
      {"ctrl+left", kCtrlLeft, Off},
      {"ctrl+b", ctrl('B'), Off},
      {"ctrl+right", kCtrlRight, Off},
      {"ctrl+f", ctrl('F'), Off},
      {"ctrl+end", kCtrlEnd, Off},
      {"ctrl+e", ctrl('E'), Off},
      {"esc", kEsc, Off},
      {"ctrl+u", ctrl('U'), Off},
      {"ins", kIns, Switched},
      {"ctrl+r", ctrl('R'), Switched},
      {"tab", kTab, Kept},
      {"ctrl+j", ctrl('J'), Off},
      {"ctrl+t", ctrl('T'), Kept},
      {"f1", Key::extended(ScanCode::F1), Kept},
      {"f10", Key::extended(ScanCode::F10), Kept},
      {"f12", Key::extended(ScanCode::F12), Kept},
      // Refused: the bell, and the line as it was.
      {"up", Key::extended(ScanCode::Up), Kept},
      {"down", Key::extended(ScanCode::Down), Kept},
      {"ctrl+home", Key::extended(ScanCode::CtrlHome), Kept},
      {"ctrl+pgdn", Key::extended(ScanCode::CtrlPageDown), Kept},
      {"page up", Key::extended(ScanCode::PageUp), Kept},
      {"ctrl+g", ctrl('G'), Kept},
      {"ctrl+l", ctrl('L'), Kept},
      {"ctrl+^", ctrl('^'), Kept},
      {"ctrl+_", ctrl('_'), Kept},
      {"ctrl+2", Key::character(0), Kept},
  };
  for (const ModeCase& c : cases) {
    // Both starting modes are needed: from overwrite mode alone, a key that keeps the mode would
    // look the same as one that switches insert off.
    for (const bool insert : {false, true}) {
      // The edit position inside the line, where every key has something to act on.
      const Keys before = insert ? Keys{"abc", kLeft, kIns} : Keys{"abc", kLeft};
      // Kept gives the starting mode, Switched gives its opposite, and Off fails both comparisons
      // and gives false.
      const bool expected = c.change == Kept ? insert : c.change == Switched && !insert;
      EXPECT_EQ(type({before, c.key}).insertMode, expected)
          << c.name << (insert ? " in insert mode" : " in overwrite mode");
    }
  }
}

TEST_F(LineEditorTest, WordMotions) {
  // Words are runs of letters and digits; the rest separates them.
  const Keys line = {"ab cd-+ef9 "};
  // The words of this line start at 0, 3 and 7, and its length is 11. Going left stops at the
  // start of a word and stays at 0 once there; going right stops at the start of the next word, or
  // at 11 when only the final blank follows the last word.
  const std::pair<Keys, std::size_t> cases[] = {
      {{line, kCtrlLeft}, 7},
      {{line, kCtrlLeft, kCtrlLeft}, 3},
      {{line, kCtrlLeft, kCtrlLeft, kCtrlLeft}, 0},
      {{line, kCtrlLeft, kCtrlLeft, kCtrlLeft, kCtrlLeft}, 0},
      {{line, kHome, kCtrlRight}, 3},
      {{line, kHome, kCtrlRight, kCtrlRight}, 7},
      {{line, kHome, kCtrlRight, kCtrlRight, kCtrlRight}, 11},
      {{line, kHome, kRight, kCtrlRight}, 3},  // from inside a word
      {{line, kHome, ctrl('F'), ctrl('F'), ctrl('B')}, 3},
  };
  for (const auto& [keys, position] : cases) {
    EXPECT_EQ(type(keys).position, position) << keys.keys.size();
  }
}

TEST_F(LineEditorTest, RefusedKeysLeaveTheLineAndTheMode) {
  const Key refused[] = {
      Key::extended(ScanCode::Up),
      Key::extended(ScanCode::Down),
      Key::extended(ScanCode::CtrlHome),
      Key::extended(ScanCode::CtrlPageDown),
      Key::extended(ScanCode::CtrlTwo),
      Key::extended(ScanCode::None),
      Key::extended(ScanCode::PageUp),
      Key::extended(static_cast<ScanCode>(84)),  // Shift+F1
      ctrl('G'),
      ctrl('L'),
      ctrl('^'),
      ctrl('_'),
      Key::character(0),
  };
  for (const Key key : refused) {
    const Typed typed = type({"ab", kLeft, kIns, key});
    EXPECT_EQ(typed.text, "ab");
    EXPECT_EQ(typed.position, 1U);
    EXPECT_TRUE(typed.insertMode);
    // Exactly one refusal also shows that the three keys before it were accepted.
    EXPECT_EQ(typed.refusals, 1) << int{key.code()};
  }
}

TEST_F(LineEditorTest, LineStopsAt255Characters) {
  const std::string text256(256, 'a');
  Typed typed = type({text256.c_str()});
  EXPECT_EQ(typed.text, std::string(255, 'a'));
  EXPECT_EQ(typed.refusals, 1);

  const std::string text253(253, 'a');
  // From 253 the next multiple of 8 is 256. The tab places the two blanks that fit and still
  // counts as one refusal, so a refused key may have changed the line.
  typed = type({text253.c_str(), kTab});  // three blanks due, two fit
  EXPECT_EQ(typed.text.size(), 255U);
  EXPECT_EQ(typed.refusals, 1);

  const std::string text255(255, 'a');
  // Right at the end of the line would add a blank and the insertion would lengthen it, so both
  // are refused at 255. Home and Ins need no room and are accepted.
  typed = type({text255.c_str(), kRight, kHome, kIns, "b"});
  EXPECT_EQ(typed.text, text255);
  EXPECT_EQ(typed.refusals, 2);
}

TEST_F(LineEditorTest, EchoFollowsTheEdits) {
  screen.setCursor(5, 1);
  for (const char c : std::string("? ")) screen.put(static_cast<std::uint8_t>(c));
  LineEditor editor(screen);
  // The prompt takes columns 1 and 2, so the edit position p is shown in column 3 + p. After the x
  // the position is 3, hence column 6.
  for (const Key key : Keys{"abcd", kLeft, kLeft, kIns, "x"}.keys) editor.apply(key);
  EXPECT_EQ(row(5), "? abxcd");
  EXPECT_EQ(screen.column(), 6);
  // Del removes the c after the position and Backspace the x before it, which leaves "abd" with
  // the position at 2. The row must also lose the characters that the shorter line no longer
  // covers.
  for (const Key key : Keys{kDel, kBackspace}.keys) editor.apply(key);
  EXPECT_EQ(row(5), "? abd");
  EXPECT_EQ(screen.column(), 5);
  editor.apply(kEsc);
  // The prompt's blank is still on the screen but is left out of the compared row; the cursor in
  // column 3 shows where the line began.
  EXPECT_EQ(row(5), "?");
  EXPECT_EQ(screen.column(), 3);
}

TEST_F(LineEditorTest, EnterMovesBelowTheEditPositionsRow) {
  // A line from column 75 takes two rows.
  EXPECT_EQ(type({"abcdefghij", kEnter}, 7, 75).text, "abcdefghij");
  // Columns 75 to 80 hold six characters and the other four go to row 8, so Enter at the end of
  // the line leads to row 9.
  EXPECT_EQ(row(7).substr(74), "abcdef");
  EXPECT_EQ(row(8), "ghij");
  EXPECT_EQ(screen.row(), 9);
  EXPECT_EQ(screen.column(), 1);

  // After Home the edit position is on row 12, so Enter leads to row 13 even though the line's
  // second part stands there.
  type({"abcdefghij", kHome, kEnter}, 12, 75);
  EXPECT_EQ(screen.row(), 13);

  // A line that ends in column 80 waits to wrap; Enter moves down one row only.
  type({std::string(80, 'z').c_str()}, 15, 1);
  EXPECT_TRUE(screen.pendingWrap());
  // The temporary string lives until the end of this statement, and Keys copies its characters, so
  // passing c_str() is valid here.
  type({std::string(80, 'z').c_str(), kEnter}, 15, 1);
  EXPECT_EQ(screen.row(), 16);
  EXPECT_EQ(screen.column(), 1);

  // From the top row the line goes on at row 2; nothing scrolls.
  type({"abcdefghij", kEnter}, 1, 75);
  EXPECT_EQ(row(1).substr(74), "abcdef");
  EXPECT_EQ(row(2), "ghij");
  // This text is left from the first call above; finding it still on row 7 proves that nothing has
  // scrolled.
  EXPECT_EQ(row(7).substr(74), "abcdef");
  EXPECT_EQ(screen.row(), 3);
}

TEST_F(LineEditorTest, LongLineOnTheLastRowsScrollsTheTextWindow) {
  screen.setCursor(1, 1);
  screen.put('T');
  screen.setCursor(25, 1);
  screen.put('B');
  screen.setCursor(24, 71);
  LineEditor editor(screen);
  // Ten characters fill row 24 from column 71. The eleventh needs another row, so rows 1 to 24
  // move up by one: the T is lost, the start of the line is now on row 23, and the B on row 25
  // stays. The editor has to move its remembered start along with the text, or later edits would
  // be drawn one row too low.
  for (const Key key : Keys{"0123456789abcdefghij"}.keys) editor.apply(key);
  EXPECT_EQ(row(1), "");  // scrolled away
  EXPECT_EQ(row(23).substr(70), "0123456789");
  EXPECT_EQ(row(24), "abcdefghij");
  EXPECT_EQ(row(25), "B");
  // Edits after the scroll land on the rows the line now has.
  for (const Key key : Keys{kHome, kDel, kEnd, kBackspace}.keys) editor.apply(key);
  // Without its first and last characters the line has 18 left: ten on row 23, where the a has
  // moved up to close the gap, and eight on row 24.
  EXPECT_EQ(row(23).substr(70), "123456789a");
  EXPECT_EQ(row(24), "bcdefghi");
  editor.apply(kHome);
  EXPECT_EQ(screen.row(), 23);
  EXPECT_EQ(screen.column(), 71);
}

TEST_F(LineEditorTest, LineStartingOnRow25GoesOnAtRow24) {
  screen.setCursor(24, 1);
  screen.put('w');
  screen.setCursor(25, 76);
  LineEditor editor(screen);
  // Five characters fit from column 76 of row 25. Going on scrolls the text window once, which
  // takes the w to row 23 and frees row 24 for "fgh". Row 25 itself does not move, so Home returns
  // to it and X replaces the a there.
  for (const Key key : Keys{"abcdefgh", kHome, "X"}.keys) editor.apply(key);
  EXPECT_EQ(row(25).substr(75), "Xbcde");
  EXPECT_EQ(row(24), "fgh");
  EXPECT_EQ(row(23), "w");
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 77);
}

TEST(LineItemTest, ItemRules) {
  // No value means the line is not a single item: a comma outside quotes, or anything but blanks
  // and tabs after a closing quote. That differs from an empty item, which an empty or blank line
  // gives. Quotes keep commas and blanks as they are, and a quote left open takes the rest of the
  // line. Without quotes, blanks at the end are dropped but a tab there is kept.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"  7  ", "7"},
      {"\"12\"", "12"},
      {"", ""},
      {"   ", ""},
      {"\t\n 7", "7"},
      {"7\t", "7\t"},  // tabs at the end stay
      {"7 8", "7 8"},
      {"\"5\"  \t", "5"},
      {"\" a, b \"", " a, b "},
      {"\"open", "open"},
      {"\"\"", ""},
      {"12,5", std::nullopt},
      {",", std::nullopt},
      {"\"5\"x", std::nullopt},
      {"\"5\",", std::nullopt},
      {"\"5\" x", std::nullopt},
  };
  for (const auto& [line, item] : cases) EXPECT_EQ(lineItem(line), item) << line;
}

}  // namespace
}  // namespace zemparoline::console
