/*
 * Draws a framed two-line panel at the foot of a freshly cleared text screen. The frame goes
 * first, because its two middle rows are written with blanks across the whole inside and would
 * wipe out text already there; the title and the notice are then placed over those blanks. Each
 * row and text sets the cursor itself, so none depends on where the one before it ended.
 */
#include "driver/title_panel.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zemparoline {
namespace {

constexpr std::string_view kTitleLine = "      Zemparoline, verzija " ZEMPAROLINE_VERSION;

// Code page 437 double-line frame.
constexpr std::uint8_t kTopLeft = 201;
constexpr std::uint8_t kTopRight = 187;
constexpr std::uint8_t kBottomLeft = 200;
constexpr std::uint8_t kBottomRight = 188;
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;
constexpr std::uint8_t kBlank = 32;

constexpr int kTopRow = 22;
constexpr int kBottomRow = 25;
constexpr int kLeftColumn = 21;
// Cells between the two edges: with the left edge in column 21, the right one falls in 21 + 1 + 38
// = 60.
constexpr int kInsideWidth = 38;
constexpr int kTextColumn = 23;
constexpr std::int16_t kLightGrey = 7;

// "Upiši šest brojeva i traženi rezultat": type six numbers and the result wanted.
std::string noticeLine() {
  // The brace stands for š and the backquote for ž. These 37 characters, written from column 23,
  // end in column 59; one more would overwrite the right edge.
  return "Upi{i {est brojeva i tra`eni rezultat";
}

std::int16_t asCoordinate(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

void TitlePanel::draw() {
  const std::string notice = noticeLine();
  console_.selectTextScreen();
  console_.setColour(kLightGrey);
  console_.clearScreen();
  drawFrame();
  console_.setCursor(asCoordinate(kTopRow + 1), asCoordinate(kTextColumn));
  console_.writeText(kTitleLine, console::LineEnd::No);
  console_.setCursor(asCoordinate(kTopRow + 2), asCoordinate(kTextColumn));
  console_.writeText(notice, console::LineEnd::No);
}

void TitlePanel::drawFrame() {
  drawEdgeRow(kTopRow, kTopLeft, kHorizontal, kTopRight);
  drawEdgeRow(kTopRow + 1, kVertical, kBlank, kVertical);
  drawEdgeRow(kTopRow + 2, kVertical, kBlank, kVertical);
  drawEdgeRow(kBottomRow, kBottomLeft, kHorizontal, kBottomRight);
}

// Three separate texts and no line end, so the last cell of row 25 does not scroll the screen.
void TitlePanel::drawEdgeRow(int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  console_.setCursor(asCoordinate(row), asCoordinate(kLeftColumn));
  console_.writeText(console::charText(left), console::LineEnd::No);
  console_.writeText(console::repeatText(kInsideWidth, fill), console::LineEnd::No);
  console_.writeText(console::charText(right), console::LineEnd::No);
}

}  // namespace zemparoline
