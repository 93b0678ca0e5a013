#pragma once

#include <cstdint>
#include <string>

namespace zemparoline::console {

// n blanks; a negative count gives the empty text.
[[nodiscard]] std::string blankText(int count);
// n copies of one character code; a negative count gives the empty text.
[[nodiscard]] std::string repeatText(int count, std::uint8_t code);
[[nodiscard]] std::string charText(std::uint8_t code);

}  // namespace zemparoline::console
