// Arbitrary bytes as a typed text: the number reading must take any text, and where the text
// is a plain decimal number, which the C library's strtod reads as well, read the same value.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_reading.hpp"

namespace {

bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

// [+-] digits [. digits] [(e|E) [+-] digits], with a digit before or after the point.
bool isPlainDecimal(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t whole = digitsFrom(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digitsFrom(text, ++at);
    at += fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent = digitsFrom(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

[[noreturn]] void broken(const std::string& text, const char* what) {
  std::fprintf(stderr, "broken: \"%s\": %s\n", text.c_str(), what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = zemparoline::console::numberValue(text);
  if (!isPlainDecimal(text)) return 0;
  errno = 0;
  char* end = nullptr;
  const double expected = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) broken(text, "strtod stops early");
  if (errno == ERANGE) {
    // Beyond the range: no value; below the smallest subnormal: 0, or strtod's rounding.
    if (std::isinf(expected) ? value.has_value() : (value && *value != 0.0 && *value != expected)) {
      broken(text, "a value out of range");
    }
    return 0;
  }
  if (!value) broken(text, "no value where strtod reads one");
  if (*value != expected) broken(text, "another value than strtod's");
  return 0;
}
