#pragma once

#include <cstdint>
#include <string>

namespace zemparoline::console {

// The printed form of an integer: a sign position (blank or "-"), the digits, one trailing
// blank. 7 -> " 7 ", -32768 -> "-32768 ". 16-bit values look the same.
[[nodiscard]] std::string integerForm(std::int32_t value);

}  // namespace zemparoline::console
