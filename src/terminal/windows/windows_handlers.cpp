#include "terminal/windows/windows_handlers.hpp"

#include <csignal>

#include "terminal/windows/windows_input.hpp"

namespace zemparoline::terminal::windows {

ConsoleRecords gConsole;

namespace {

BOOL WINAPI onControlEvent(DWORD controlEvent) {
  switch (controlAction(controlEvent)) {
    case ControlAction::BreakKey:
      gConsole.breaks.fetch_add(1);
      SetEvent(gConsole.wake);
      return TRUE;
    case ControlAction::EndRun:
      // The console is closing under the program: nothing is left to show, only to restore.
      restoreConsole();
      ExitProcess(kClosedStatus);
    case ControlAction::PassOn:
      break;
  }
  return FALSE;
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* /*exception*/) {
  restoreConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

// The run-time library has reset the handler by now; abort goes on to end the program.
void onAbort(int /*signalNumber*/) {
  restoreConsole();
}

}  // namespace

void restoreConsole() {
  if (!gConsole.inConsole.exchange(false)) return;
  if (gConsole.inputModeSaved) SetConsoleMode(gConsole.input, gConsole.inputMode);
  if (gConsole.outputSaved) {
    SetConsoleMode(gConsole.output, gConsole.outputMode);
    SetConsoleCursorInfo(gConsole.output, &gConsole.cursor);
  }
}

void installHandlers() {
  SetConsoleCtrlHandler(onControlEvent, TRUE);
  SetUnhandledExceptionFilter(onUnhandledException);
  std::signal(SIGABRT, onAbort);
}

}  // namespace zemparoline::terminal::windows
