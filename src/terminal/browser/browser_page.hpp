#pragma once

#include <cstdint>

// A function that the page gives the program, under the name it has in the page.
#define ZEMPAROLINE_FROM_PAGE(name) \
  __attribute__((import_module("zemparoline"), import_name(#name)))
// A function that the program gives the page.
#define ZEMPAROLINE_TO_PAGE(name) __attribute__((export_name(#name)))

// What the program and the page give each other. The page keeps the keys typed and the 25 text
// rows that show the screen.
namespace zemparoline::terminal::page {

extern "C" {

// Local time of day in milliseconds since midnight, fractions dropped.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(timeOfDayMilliseconds) double timeOfDayMilliseconds();

// Milliseconds on a clock that only moves forward, from an arbitrary start.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(monotonicMilliseconds) double monotonicMilliseconds();

// Shows one row (1 to 25) of the screen: its 80 glyphs in UTF-8.
ZEMPAROLINE_FROM_PAGE(showRow)
void showRow(std::int32_t row, const char* text, std::uint32_t length);

// Puts the cursor at this row and column, both from 1, in its overwrite (0) or insert (1)
// shape.
ZEMPAROLINE_FROM_PAGE(showCursor)
void showCursor(std::int32_t row, std::int32_t column, std::int32_t shape);

// Sounds the bell; a bell while the last one still sounds is part of it.
ZEMPAROLINE_FROM_PAGE(ring) void ring();

// Waits until keys have been typed or the time is up (a negative time: as long as it takes),
// then moves up to `capacity` bytes of them into the buffer. Gives the count moved; 0 when the
// time ran out; kPressOnly when the next key is a press that brings no bytes (Shift, Ctrl or
// Alt alone, a lock key). Time 0 is a poll: keys pressed before the first poll since the program
// last waited count, and those pressed while the program ran are let in first; so polls end,
// however fast keys come. The program is suspended while it waits, so the page goes on. The
// page maps its keydowns to bytes with keyBytes, called from inside readKeys.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(readKeys) std::int32_t
    readKeys(char* buffer, std::uint32_t capacity, double timeoutMilliseconds);
inline constexpr std::int32_t kPressOnly = -1;

// The bytes of one keydown (its keyCode, the first UTF-16 unit of its one-character key or 0,
// and its modifiers: 1 Shift, 2 Ctrl, 4 Alt, 8 on the numeric keypad) put into the buffer. Gives
// the count; 0 for no press at all; kPressOnly for a press without bytes; kNoRoom when the bytes do
// not fit, and then nothing is written.
ZEMPAROLINE_TO_PAGE(keyBytes)
std::int32_t keyBytes(std::int32_t keyCode, std::int32_t character, std::int32_t modifiers,
                      char* buffer, std::uint32_t capacity);
inline constexpr std::int32_t kNoRoom = -2;

// kPressOnly and kNoRoom, for the page to compare with: it knows them only from here.
ZEMPAROLINE_TO_PAGE(keyPressOnly) std::int32_t keyPressOnly();
ZEMPAROLINE_TO_PAGE(keyNoRoom) std::int32_t keyNoRoom();

// How long, in milliseconds, the keys pressed after the keydown whose bytes keyBytes put here
// must wait before readKeys gives them: a key that begins a longer one (a lone Esc, Alt+[,
// Alt+O) goes last of its read, and what follows waits until the key decoder has taken it
// alone; 0 for any other key.
ZEMPAROLINE_TO_PAGE(holdAfterKey)
double holdAfterKey(const char* bytes, std::uint32_t length);

// Ends the program with this exit status; does not come back.
[[noreturn]] ZEMPAROLINE_FROM_PAGE(endProgram) void endProgram(std::int32_t status);

// Room for the program's call stack while it is suspended in readKeys: where it starts in
// memory, and its size in bytes.
ZEMPAROLINE_TO_PAGE(suspendRoom) std::uint32_t suspendRoom();
ZEMPAROLINE_TO_PAGE(suspendRoomSize) std::uint32_t suspendRoomSize();

}  // extern "C"

}  // namespace zemparoline::terminal::page
