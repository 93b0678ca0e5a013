#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal_glyphs.hpp"

namespace zemparoline::terminal {

// The glyphs in the character set of the user's locale, without touching the program's own
// locale.
[[nodiscard]] GlyphBytes glyphBytesOfLocale();

// What each byte typed on a terminal stands for, as UTF-8 (which the console's keys are read
// from), indexed by the byte.
using TypedBytes = std::array<std::string, 256>;

// The character that a byte stands for in a character set of one byte per character, or
// nothing where the set leaves the byte undefined.
using ByteDecoder = std::function<std::optional<char32_t>(unsigned char)>;

// The bytes from 128 on as the decoder reads them; those below, which carry the keys' escape
// sequences, stay as they are. A byte that the set leaves undefined is no character: it becomes
// U+FFFD, which no key has, and never joins the bytes after it into a UTF-8 character.
[[nodiscard]] TypedBytes typedBytesThrough(const ByteDecoder& decode);

// The typed bytes of the user's locale. Nothing where they are already what the console reads:
// a UTF-8 locale, and one whose characters take several bytes, which are passed on as they come.
// The C locale has a table too: none of its bytes from 128 on is a character, so a letter typed
// in UTF-8 rings the bell as a lone byte does.
[[nodiscard]] std::optional<TypedBytes> typedBytesOfLocale();

// Appends the bytes as the console is to read them: translated, or as they are without a table.
void appendTyped(std::string& out, std::string_view bytes, const std::optional<TypedBytes>& typed);

}  // namespace zemparoline::terminal
