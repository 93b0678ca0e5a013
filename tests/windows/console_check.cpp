// Runs the command on its command line in this console and checks that the command leaves the
// console's input and output modes and its cursor's look as it found them. Ends with the
// command's status, or with 99 and a message when the console was not restored.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kNotRestored = 99;
constexpr int kNotStarted = 98;

struct ConsoleState {
  bool known = false;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
};

ConsoleState consoleState() {
  ConsoleState state;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  state.known = GetConsoleMode(input, &state.inputMode) != 0 &&
                GetConsoleMode(output, &state.outputMode) != 0 &&
                GetConsoleCursorInfo(output, &state.cursor) != 0;
  return state;
}

bool sameState(const ConsoleState& before, const ConsoleState& after) {
  return before.known == after.known && before.inputMode == after.inputMode &&
         before.outputMode == after.outputMode && before.cursor.dwSize == after.cursor.dwSize &&
         before.cursor.bVisible == after.cursor.bVisible;
}

// What follows this program's own name on the command line, quoted or not.
std::wstring commandAfterOwnName() {
  const std::wstring line = GetCommandLineW();
  std::size_t end = 0;
  if (!line.empty() && line.front() == L'"') {
    end = line.find(L'"', 1);
    end = end == std::wstring::npos ? line.size() : end + 1;
  } else {
    end = line.find(L' ');
    if (end == std::wstring::npos) end = line.size();
  }
  const std::size_t start = line.find_first_not_of(L' ', end);
  return start == std::wstring::npos ? std::wstring{} : line.substr(start);
}

// Wine now and then fails a start under load with ERROR_INTERNAL_ERROR: the new process went
// before it reached wine's server (its loader could not be forked or executed), so the command
// has not run at all. That start is tried again a few times; any other error ends it at once.
// The failed attempts are told on stderr when the start fails for good: a start that succeeded
// leaves stderr to the command, whose tests want it empty.
constexpr int kStartAttempts = 4;
constexpr DWORD kStartPause = 200;  // milliseconds, times the attempt

bool startCommand(std::wstring& command, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  DWORD errors[kStartAttempts]{};
  int attempts = 0;
  while (attempts < kStartAttempts) {
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) != 0) {
      return true;
    }
    errors[attempts++] = GetLastError();
    if (errors[attempts - 1] != ERROR_INTERNAL_ERROR) break;
    if (attempts < kStartAttempts) Sleep(kStartPause * static_cast<DWORD>(attempts));
  }
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::fprintf(stderr, "console_check: cannot start the command (error %lu), attempt %d of %d\n",
                 errors[attempt], attempt + 1, kStartAttempts);
  }
  return false;
}

// The break keys are the command's: they must not end the check.
BOOL WINAPI ignoreBreaks(DWORD controlEvent) {
  return controlEvent == CTRL_C_EVENT || controlEvent == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

int main() {
  SetConsoleCtrlHandler(ignoreBreaks, TRUE);
  const ConsoleState before = consoleState();
  std::wstring command = commandAfterOwnName();
  PROCESS_INFORMATION process{};
  if (!startCommand(command, process)) return kNotStarted;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  const ConsoleState after = consoleState();
  if (!sameState(before, after)) {
    std::fprintf(stderr,
                 "console_check: the console was not restored: input mode %lx, now %lx; output "
                 "mode %lx, now %lx; cursor %lu %d, now %lu %d\n",
                 before.inputMode, after.inputMode, before.outputMode, after.outputMode,
                 before.cursor.dwSize, before.cursor.bVisible, after.cursor.dwSize,
                 after.cursor.bVisible);
    return kNotRestored;
  }
  return static_cast<int>(status);
}
