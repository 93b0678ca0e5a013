#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zemparoline::testing {

// Runs arbitrary bytes through the input side of the console: the key decoder with the line
// editor, and the console's line input, timed wait and queue on a scripted platform. The bytes
// also choose how the input is cut into reads and how long each read comes after the last.
// Gives the first broken rule (a line past 255 characters, a cursor off the screen, a queue
// that does not empty), or nothing when all held. For the fuzz target and the seeded run.
[[nodiscard]] std::optional<std::string> exerciseInput(std::span<const std::uint8_t> data);

}  // namespace zemparoline::testing
