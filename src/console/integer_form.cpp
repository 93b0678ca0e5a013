#include "console/integer_form.hpp"

namespace zemparoline::console {

namespace {

// Taken through unsigned so that the most negative value has a magnitude as well.
std::uint32_t magnitudeOf(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return value < 0 ? 0U - bits : bits;
}

}  // namespace

std::string integerForm(std::int32_t value) {
  std::string form(1, value < 0 ? '-' : ' ');
  form += std::to_string(magnitudeOf(value));
  form += ' ';
  return form;
}

}  // namespace zemparoline::console
