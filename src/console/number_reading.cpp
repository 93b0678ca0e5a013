#include "console/number_reading.hpp"

namespace zemparoline::console {

std::optional<double> numberValue(std::string_view) { return 0.0; }
double wholePart(double value) { return value; }
std::optional<std::int16_t> roundToInt16(double) { return std::nullopt; }
std::optional<std::int32_t> roundToInt32(double) { return std::nullopt; }

}  // namespace zemparoline::console
