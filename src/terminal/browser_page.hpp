#pragma once

#include <cstdint>

// A function that the page gives the program, under the name it has in the page.
#define ZEMPAROLINE_FROM_PAGE(name) \
  __attribute__((import_module("zemparoline"), import_name(#name)))
// A function that the program gives the page.
#define ZEMPAROLINE_TO_PAGE(name) __attribute__((export_name(#name)))

// What the program and the page give each other. The page keeps the keys typed and the terminal
// that shows the frames.
namespace zemparoline::terminal::page {

extern "C" {

// Local time of day in milliseconds since midnight, fractions dropped.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(timeOfDayMilliseconds) double timeOfDayMilliseconds();

// Milliseconds on a clock that only moves forward, from an arbitrary start.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(monotonicMilliseconds) double monotonicMilliseconds();

// Shows the bytes of one frame: UTF-8 text with the terminal's escape sequences.
ZEMPAROLINE_FROM_PAGE(writeFrame) void writeFrame(const char* bytes, std::uint32_t length);

// Waits until keys have been typed or the time is up (a negative time: as long as it takes),
// then moves up to `capacity` bytes of them into the buffer. Gives the count moved; 0 when the
// time ran out. The program is suspended while it waits, so the page goes on.
[[nodiscard]] ZEMPAROLINE_FROM_PAGE(readKeys) std::int32_t
    readKeys(char* buffer, std::uint32_t capacity, double timeoutMilliseconds);

// Ends the program with this exit status; does not come back.
[[noreturn]] ZEMPAROLINE_FROM_PAGE(endProgram) void endProgram(std::int32_t status);

// Room for the program's call stack while it is suspended in readKeys: where it starts in
// memory, and its size in bytes.
ZEMPAROLINE_TO_PAGE(suspendRoom) std::uint32_t suspendRoom();
ZEMPAROLINE_TO_PAGE(suspendRoomSize) std::uint32_t suspendRoomSize();

}  // extern "C"

}  // namespace zemparoline::terminal::page
