// Runs a command in this console and keeps what the console's window shows in a file, so that a
// test outside the console (wine's console window under X) can read it: SCREEN holds the
// window's rows as UTF-8 text without trailing blanks, rewritten whole as the screen changes,
// and SCREEN.status the command's exit status once it has ended.
// Usage: console_window SCREEN COMMAND [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kLookEvery = 50;  // milliseconds
constexpr int kUsage = 2;
constexpr int kNotStarted = 98;

// The whole window in one read: the program writes its screen row by row, top down, and rows
// read one at a time while it writes could mix its screens, the top ones older than the rest.
std::wstring windowText() {
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::wstring text;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(output, &info) != 0) {
    SMALL_RECT window = info.srWindow;
    const auto width = static_cast<SHORT>(window.Right - window.Left + 1);
    const auto height = static_cast<SHORT>(window.Bottom - window.Top + 1);
    const auto columns = static_cast<std::size_t>(width);
    std::vector<CHAR_INFO> cells(columns * static_cast<std::size_t>(height));
    if (ReadConsoleOutputW(output, cells.data(), COORD{width, height}, COORD{0, 0}, &window) != 0) {
      for (std::size_t first = 0; first < cells.size(); first += columns) {
        std::wstring line(columns, L' ');
        for (std::size_t column = 0; column < columns; ++column) {
          line[column] = cells[first + column].Char.UnicodeChar;
        }
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L'\n';
      }
    }
  }
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  return text;
}

std::string utf8Of(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

// Written beside the file and moved over it, so that a reader never sees half a screen.
void writeWhole(const std::wstring& path, const std::string& content) {
  const std::wstring written = path + L".new";
  FILE* file = _wfopen(written.c_str(), L"wb");
  if (file == nullptr) return;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The break keys are the command's: they must not end this program.
BOOL WINAPI ignoreBreaks(DWORD controlEvent) {
  return controlEvent == CTRL_C_EVENT || controlEvent == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: console_window SCREEN COMMAND [ARGUMENTS...]\n", stderr);
    return kUsage;
  }
  SetConsoleCtrlHandler(ignoreBreaks, TRUE);
  const std::wstring screen = argv[1];
  std::wstring command;
  for (int argument = 2; argument < argc; ++argument) {
    if (!command.empty()) command += L' ';
    command += L'"' + std::wstring(argv[argument]) + L'"';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    writeWhole(screen + L".status", "not started\n");
    return kNotStarted;
  }
  std::wstring shown;
  for (bool ended = false; !ended;) {
    ended = WaitForSingleObject(process.hProcess, kLookEvery) != WAIT_TIMEOUT;
    std::wstring text = windowText();
    if (text != shown) {
      shown = std::move(text);
      writeWhole(screen, utf8Of(shown));
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  writeWhole(screen + L".status", std::to_string(status) + "\n");
  return 0;
}
