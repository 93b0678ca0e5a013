#pragma once

#include <windows.h>

#include <atomic>

namespace zemparoline::terminal::windows {

// The status of a run ended by its console going away: the one Windows gives a console program
// that a control event ends.
inline constexpr UINT kClosedStatus = 0xC000013A;

// The console as it was before the run, which every way out restores, and what the control
// handler tells the program's loop. They exist once per run and are set before any handler is
// installed; a handler only reads them, but for the breaks it counts.
struct ConsoleRecords {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool inputModeSaved = false;
  bool outputSaved = false;  // the output mode and the cursor's look
  // Between taking the console and handing it back; only then is there anything to restore.
  std::atomic<bool> inConsole{false};
  // The break keys that came as control events and the loop has not taken yet.
  std::atomic<int> breaks{0};
  // Wakes the program's loop after a control event (an event that resets itself).
  HANDLE wake = nullptr;
};
extern ConsoleRecords gConsole;

// Puts the saved modes and cursor back; safe from any thread, and more than once.
void restoreConsole();

// The control handler (break keys; a closed console or a logoff restores the console and ends
// the run) and the crash paths (an unhandled exception, abort), which restore the console first.
void installHandlers();

}  // namespace zemparoline::terminal::windows
