#pragma once

#include "terminal/terminal_glyphs.hpp"

namespace zemparoline::terminal {

// The glyphs in the character set of the user's locale, without touching the program's own
// locale.
[[nodiscard]] GlyphBytes glyphBytesOfLocale();

}  // namespace zemparoline::terminal
