#include "console/integer_form.hpp"

namespace zemparoline::console {

std::string integerForm(std::int32_t) { return {}; }

}  // namespace zemparoline::console
