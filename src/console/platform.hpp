#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zemparoline::console {

class Screen;

// A point on a clock that only moves forward, from an arbitrary start.
using MonotonicTime = std::chrono::nanoseconds;

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// What readInput found. ModifierPressed: a Shift, Ctrl or Alt key (or another key without a
// character) went down alone; it brings no bytes, and it is a key press only for the timed
// wait. Only a console that reports such presses gives it.
enum class InputStatus { Bytes, TimedOut, EndOfInput, ModifierPressed };

// Why the program ends; the platform turns it into the exit status and what the user is told.
// Finished: a report shown, or the break key in the line input (status 0). InputEnded: the input
// ended with nothing typed on the line being entered (status 1).
enum class ProgramEnd { Finished, InputEnded };

// Everything the console needs from the machine: the real terminal, the Windows console, the
// browser page and the scripted test double implement it, and nothing else in the program
// touches the keyboard, the screen, the clocks or the end of the process.
//
// The input is a stream of bytes in the language of a VT/xterm terminal, which the console's
// KeyDecoder reads:
// - characters in UTF-8 (a back end converts from the user's own encoding where it knows it; a
//   byte that stands for no character there comes as U+FFFD, which no key has and which rings
//   the bell);
// - Enter as a carriage return (0x0D), Backspace as 0x7F or 0x08, Tab as 0x09, the control keys
//   as their codes 0x00 to 0x1F, the break key (Ctrl+C, Ctrl+Break) as 0x03;
// - the extended keys as the escape sequences that terminals send, CSI (ESC [ ... final byte)
//   and SS3 (ESC O and one byte), the modifier parameter 1 + Shift + 2 Alt + 4 Ctrl; a lone Esc
//   is one that no byte follows within kEscapeTimeout;
// - on input that is not a terminal (inputIsTerminal() false), a line feed, or a carriage return
//   and a line feed, ends a line; on a terminal a line feed is Ctrl+J.
// A key's bytes may be split over several reads; a back end sends each key's bytes together.
class Platform {
 public:
  virtual ~Platform() = default;

  // Appends the bytes that have arrived and gives Bytes; otherwise waits for input until the
  // deadline (without one, as long as it takes). The rules every back end keeps:
  // - Bytes means at least one byte was appended; nothing else appends any.
  // - TimedOut only once monotonicNow() has reached the deadline, never before it.
  // - A deadline that has passed never blocks: the call gives what has arrived, or TimedOut.
  // - EndOfInput means no byte will ever come again, and it is sticky: every later call gives
  //   it at once. The bytes that arrived before the end are all given first.
  // - Signals, resizes and the like are the back end's own business inside the call: it may
  //   redraw the last screen presented, and it may end the program, but it never returns for
  //   them.
  // The console calls present() before every read that may wait (no deadline, or one still to
  // come), so the user always sees the screen being typed at.
  virtual InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) = 0;
  // Appends all the input that is queued at the call, however much, without waiting, and gives
  // Bytes when there was any; otherwise what readInput gives for a deadline that has passed.
  // Queued: typed or sent before the call and held for the program, by the back end or by the
  // system, as far as the back end can see; what arrives during the call may be left for the
  // next read, so that an endless writer cannot keep the call going. A press without bytes
  // among it is taken and brings nothing. Keys that a back end holds behind one that begins a
  // longer key may stay held.
  virtual InputStatus readQueued(std::string& bytes) = 0;
  // Whether the keys come from a terminal or console (true), or are the bytes of a file or a
  // pipe, where a line feed ends a line. Fixed for the run.
  [[nodiscard]] virtual bool inputIsTerminal() const = 0;
  // Brings what the user sees up to date with the screen model; cheap when nothing changed.
  virtual void present(const Screen& screen) = 0;
  [[nodiscard]] virtual MonotonicTime monotonicNow() = 0;
  [[nodiscard]] virtual TimeOfDay timeOfDay() = 0;
  virtual void bell() = 0;
  // Shows the final screen (on a terminal, or written as text where the output is not one),
  // hands the terminal back as it was found, tells the user why when there is anything to say,
  // and ends the process. Never returns.
  [[noreturn]] virtual void exitProgram(ProgramEnd end, const Screen& finalScreen) = 0;
};

}  // namespace zemparoline::console
