#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zemparoline::console {

// A numeric template: literal text with fields. A field is a run of '#', and a '.' straight
// after it together with the '#' that follow the point ("#.", "#####", "####.##").
// Each value goes into the next field; a value too wide for its field is written behind "%".
[[nodiscard]] std::string formatTemplate(std::string_view pattern,
                                         std::span<const std::int16_t> values);
// Single-precision values are rounded from their exact stored value, halves away from zero.
[[nodiscard]] std::string formatTemplate(std::string_view pattern, float value);

}  // namespace zemparoline::console
