/*
 * Builds short strings from character codes.
 */
#include "console/text.hpp"

#include <algorithm>
#include <cstddef>

namespace zemparoline::console {

std::string blankText(int count) {
  return repeatText(count, ' ');
}

std::string repeatText(int count, std::uint8_t code) {
  // The clamp comes before the cast, because -1 as size_t would ask for an enormous string.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(code));
}

std::string charText(std::uint8_t code) {
  return std::string(1, static_cast<char>(code));
}

}  // namespace zemparoline::console
