#include "console/template_format.hpp"

namespace zemparoline::console {

std::string formatTemplate(std::string_view, std::span<const std::int16_t>) { return {}; }
std::string formatTemplate(std::string_view, float) { return {}; }

}  // namespace zemparoline::console
