#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/platform.hpp"
#include "terminal/terminal_renderer.hpp"

namespace zemparoline::terminal {

// False when the bytes could not all be written: the terminal or the reader is gone.
bool writeAll(int fd, std::string_view bytes);

// A program started with a standard stream closed would find its own files on those numbers
// (the signal pipe as its input, say); /dev/null takes their place first. True when standard
// output was one of them: what is written there then reaches no one.
[[nodiscard]] bool keepStandardStreamsOpen();

[[nodiscard]] bool isTerminal(int fd);

// The bytes waiting to be read on a descriptor: a terminal's input queue, a pipe's or a
// socket's. Nothing for a file, whose rest was never sent and may be of any size, and nothing
// where the system cannot tell.
[[nodiscard]] std::optional<std::size_t> queuedBytes(int fd);

// The clock of the deadlines: monotonic, from an arbitrary start.
[[nodiscard]] console::MonotonicTime steadyNow();

// The size of the terminal on standard output; a terminal that does not know it is taken to be
// large enough.
[[nodiscard]] TerminalSize terminalSize();

// Raw mode for the keys: no echo, no line editing, no signals from keys, no flow control, no
// carriage return translation. Output processing stays as it was.
[[nodiscard]] termios rawModes(termios modes);

}  // namespace zemparoline::terminal
