/*
 * Runs the dialogue that collects six numbers and a target, then hands the puzzle to one of two
 * engines. Each entry is asked again on its own row until it is in range, and its echo then
 * replaces the prompt. The engine choice depends on the six numbers alone, through the sum of
 * their base-2 logarithms. The narrow engine gets its start values before the dialogue, whichever
 * engine is chosen later.
 */
#include "driver/run_driver.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "driver/title_panel.hpp"

namespace zemparoline {
namespace {

using console::LineEnd;

constexpr std::int16_t kFirstEntryRow = 2;
constexpr int kEntryWidth = 30;
constexpr std::int16_t kWideCursorRow = 12;
constexpr std::int16_t kWideCursorColumn = 2;
constexpr double kNarrowLimit = 15.0;

constexpr std::string_view kNumberPrompt = " #. BROJ  ?   ";
constexpr std::string_view kNumberEcho = " #. BROJ  = #####";
constexpr std::string_view kTargetPrompt = " REZULTAT ?   ";
constexpr std::string_view kTargetEcho = " REZULTAT = #####";

using search::EntryRange;
using search::kNumberRange;
using search::kTargetRange;

// The whole part of the number the text starts with; none when the reading or a conversion
// has no result, which the caller treats like any value out of range.
std::optional<std::int16_t> entryValue(std::string_view text) {
  const std::optional<double> number = console::numberValue(text);
  if (!number) return std::nullopt;
  return console::roundToInt16(console::wholePart(*number));
}

// An absent value counts as out of range, which is what lets readEntry dereference its value after
// the loop.
bool inRange(std::optional<std::int16_t> value, EntryRange range) {
  return value && range.holds(*value);
}

std::int16_t entryNumber(int entry) {
  return static_cast<std::int16_t>(entry);
}

}  // namespace

// The sum is the base-2 logarithm of the numbers' product. Each logarithm is taken in single
// precision and only then widened, so changing the types can tip a sum close to the limit to the
// other engine.
double magnitudeSum(const PuzzleInput& puzzle) {
  const double logOfTwo = std::log(2.0);
  double sum = 0.0;
  for (int entry = 1; entry <= PuzzleInput::kNumbers; ++entry) {
    const float logOfNumber = std::log(static_cast<float>(puzzle.entry(entry)));
    sum = static_cast<double>(logOfNumber) / logOfTwo + sum;
  }
  return sum;
}

// The limit of 15 matches a product of 32768: 1, 2, 3, 4, 25, 50 multiply to 30000, about 14.87,
// and go Narrow; with 75 for 50 the sum is about 15.46 and goes Wide.
EngineChoice engineFor(double sum) {
  return sum < kNarrowLimit ? EngineChoice::Narrow : EngineChoice::Wide;
}

void RunDriver::run() {
  narrow_.setStartValues();
  TitlePanel(console_).draw();
  console_.setCursor(kFirstEntryRow, 1);
  readPuzzle();
  handOff();
}

void RunDriver::readPuzzle() {
  for (int entry = 1; entry <= PuzzleInput::kNumbers; ++entry) {
    puzzle_.entry(entry) = readEntry(entry, EntryKind::Number);
  }
  // The numbers take rows 2 to 7, so this leaves row 8 empty and puts the target on row 9.
  console_.writeText("", LineEnd::Yes);
  puzzle_.entry(PuzzleInput::kTargetEntry) =
      readEntry(PuzzleInput::kTargetEntry, EntryKind::Target);
}

// Asks on the row where the cursor stands until a value in range is typed, then echoes it.
std::int16_t RunDriver::readEntry(int entry, EntryKind kind) {
  const EntryRange range = kind == EntryKind::Number ? kNumberRange : kTargetRange;
  // Taken once before the loop, because reading a line can move the cursor and each retry must
  // return to this row.
  const std::int16_t entryRow = console_.cursorRow();
  std::optional<std::int16_t> value;
  do {
    blankEntryRow(entryRow);
    writePrompt(entry, kind);
    // A retry overwrites the rejected text, so the slot ends up with the accepted one.
    std::string& text = entryTexts_.at(static_cast<std::size_t>(entry - 1));
    text = console_.readLine();
    value = entryValue(text);
  } while (!inRange(value, range));
  blankEntryRow(entryRow);
  writeEcho(entry, kind, *value);
  return *value;
}

void RunDriver::blankEntryRow(std::int16_t entryRow) {
  console_.setCursor(entryRow, 1);
  console_.writeText(console::blankText(kEntryWidth), LineEnd::Yes);
  // The line end after the blanks moved the cursor off the row, so it is set back for the prompt
  // or echo.
  console_.setCursor(entryRow, 1);
}

void RunDriver::writePrompt(int entry, EntryKind kind) {
  if (kind == EntryKind::Number) {
    console_.writeTemplate(kNumberPrompt, {entryNumber(entry)}, LineEnd::No);
  } else {
    console_.writeText(kTargetPrompt, LineEnd::No);
  }
}

void RunDriver::writeEcho(int entry, EntryKind kind, std::int16_t value) {
  if (kind == EntryKind::Number) {
    // Entry 3 with value 75 reads " 3. BROJ  =    75".
    console_.writeTemplate(kNumberEcho, {entryNumber(entry), value}, LineEnd::Yes);
  } else {
    console_.writeTemplate(kTargetEcho, {value}, LineEnd::Yes);
  }
}

void RunDriver::handOff() {
  if (engineFor(magnitudeSum(puzzle_)) == EngineChoice::Wide) {
    console_.setCursor(kWideCursorRow, kWideCursorColumn);
    wide_.run(puzzle_);
  } else {
    narrow_.run(puzzle_);
  }
}

}  // namespace zemparoline
