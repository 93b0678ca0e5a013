#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zemparoline::console {

// The number at the front of a typed text, as the user means it: decimal with blanks allowed
// inside, exponents with E or D, &H hexadecimal, &O or & octal, an optional type mark.
// Text with no number at its front reads as 0. No result when the number cannot be held:
// beyond double range, a hexadecimal or octal value wider than 32 bits, or a type mark that
// does not suit the value.
[[nodiscard]] std::optional<double> numberValue(std::string_view text);

// Drops the fraction, toward zero.
[[nodiscard]] double wholePart(double value);

// Nearest integer, halves to the even neighbour; no result outside the type's range.
[[nodiscard]] std::optional<std::int16_t> roundToInt16(double value);
// One of the console's number operations, as roundToInt16 is. Nothing in the program calls
// it: the engines take their quotients exactly in integers, which gives the same values.
[[nodiscard]] std::optional<std::int32_t> roundToInt32(double value);

}  // namespace zemparoline::console
