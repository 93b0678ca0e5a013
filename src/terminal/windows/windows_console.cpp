// The Windows console as the console's platform: the run's console modes, the loop over input
// records and control events, drawing, the clocks and the exit.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/deadline.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "terminal/key_events.hpp"
#include "terminal/run_end.hpp"
#include "terminal/system_messages.hpp"
#include "terminal/system_platform.hpp"
#include "terminal/windows/windows_cells.hpp"
#include "terminal/windows/windows_handlers.hpp"
#include "terminal/windows/windows_input.hpp"
#include "terminal/windows/windows_pipe.hpp"

namespace zemparoline::terminal {
namespace {

using console::InputStatus;
using console::MonotonicTime;
using console::TimeOfDay;
using namespace windows;

// The numbers that key_events.hpp and windows_input.hpp keep of their own are the system's.
static_assert(virtual_key::kCancel == VK_CANCEL && virtual_key::kBack == VK_BACK &&
              virtual_key::kTab == VK_TAB && virtual_key::kClear == VK_CLEAR &&
              virtual_key::kReturn == VK_RETURN && virtual_key::kShift == VK_SHIFT &&
              virtual_key::kControl == VK_CONTROL && virtual_key::kMenu == VK_MENU &&
              virtual_key::kPause == VK_PAUSE && virtual_key::kCapital == VK_CAPITAL &&
              virtual_key::kEscape == VK_ESCAPE && virtual_key::kSpace == VK_SPACE &&
              virtual_key::kPrior == VK_PRIOR && virtual_key::kNext == VK_NEXT &&
              virtual_key::kEnd == VK_END && virtual_key::kHome == VK_HOME &&
              virtual_key::kLeft == VK_LEFT && virtual_key::kUp == VK_UP &&
              virtual_key::kRight == VK_RIGHT && virtual_key::kDown == VK_DOWN &&
              virtual_key::kInsert == VK_INSERT && virtual_key::kDelete == VK_DELETE &&
              virtual_key::kLeftWindows == VK_LWIN && virtual_key::kRightWindows == VK_RWIN &&
              virtual_key::kApps == VK_APPS && virtual_key::kNumpadZero == VK_NUMPAD0 &&
              virtual_key::kNumpadNine == VK_NUMPAD9 && virtual_key::kF1 == VK_F1 &&
              virtual_key::kF12 == VK_F12 && virtual_key::kNumLock == VK_NUMLOCK &&
              virtual_key::kScrollLock == VK_SCROLL && virtual_key::kLeftShift == VK_LSHIFT &&
              virtual_key::kRightMenu == VK_RMENU);
static_assert(control_key::kRightAlt == RIGHT_ALT_PRESSED &&
              control_key::kLeftAlt == LEFT_ALT_PRESSED &&
              control_key::kRightCtrl == RIGHT_CTRL_PRESSED &&
              control_key::kLeftCtrl == LEFT_CTRL_PRESSED && control_key::kShift == SHIFT_PRESSED &&
              control_key::kEnhancedKey == ENHANCED_KEY);
static_assert(event_type::kKey == KEY_EVENT && event_type::kMouse == MOUSE_EVENT &&
              event_type::kWindowBufferSize == WINDOW_BUFFER_SIZE_EVENT &&
              event_type::kMenu == MENU_EVENT && event_type::kFocus == FOCUS_EVENT);
static_assert(control_event::kCtrlC == CTRL_C_EVENT &&
              control_event::kCtrlBreak == CTRL_BREAK_EVENT &&
              control_event::kClose == CTRL_CLOSE_EVENT &&
              control_event::kLogoff == CTRL_LOGOFF_EVENT &&
              control_event::kShutdown == CTRL_SHUTDOWN_EVENT);

// Off for the run: Ctrl+C is a key, the keys are not edited, echoed or turned into VT
// sequences, and the mouse stays the console's. Resizes are reported.
constexpr DWORD kInputModeOff = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
constexpr DWORD kInputModeOn = ENABLE_WINDOW_INPUT;

// A console whose window changes size without changing its buffer reports nothing: the loop
// looks at the window this often.
constexpr std::chrono::milliseconds kWindowCheck{250};

constexpr std::size_t kRecordsPerRead = 128;

MonotonicTime steadyNow() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

bool writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20U));
    if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

std::optional<CONSOLE_SCREEN_BUFFER_INFO> screenBufferInfo(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return std::nullopt;
  return info;
}

// The visible window, not the buffer behind it.
TerminalSize windowSize(const SMALL_RECT& window) {
  return TerminalSize{window.Bottom - window.Top + 1, window.Right - window.Left + 1};
}

KeyEvent keyEventOf(const KEY_EVENT_RECORD& record) {
  return KeyEvent{record.bKeyDown != 0, record.wRepeatCount, record.wVirtualKeyCode,
                  static_cast<char16_t>(record.uChar.UnicodeChar), record.dwControlKeyState};
}

// INFINITE, the wait without a limit, is the largest DWORD.
DWORD waitTimeout(std::optional<MonotonicTime> deadline) {
  return static_cast<DWORD>(
      console::waitMilliseconds(deadline, steadyNow(), INFINITE - 1).value_or(INFINITE));
}

// Before the console is taken: there is nothing to restore.
[[noreturn]] void refuseStart(std::string_view message) {
  writeAll(GetStdHandle(STD_ERROR_HANDLE), message);
  std::exit(kRefusedStatus);
}

bool standardInputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

class WindowsConsole final : public console::Platform, private RunEndSteps {
 public:
  // `wake` is the event that the control handler sets; `pipe` reads an input that is no console.
  WindowsConsole(HANDLE input, std::optional<PipeReader> pipe, HANDLE wake, HANDLE output,
                 const std::optional<CONSOLE_SCREEN_BUFFER_INFO>& outputInfo)
      : input_(input),
        inputIsConsole_(!pipe.has_value()),
        output_(output),
        outputIsConsole_(outputInfo.has_value()),
        pipe_(std::move(pipe)) {
    if (outputInfo) {
      window_ = outputInfo->srWindow;
      bufferWidth_ = outputInfo->dwSize.X;
      userAttributes_ = outputInfo->wAttributes;
    }
    gConsole.wake = wake;
    enterConsole();
    installHandlers();
  }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;
  ~WindowsConsole() override { restoreConsole(); }

  InputStatus readInput(std::string& bytes, std::optional<MonotonicTime> deadline) override {
    for (;;) {
      std::string arrived;
      const bool modifierPressed = takeArrived(arrived);
      keys_.take(steadyNow(), arrived);
      if (!arrived.empty()) {
        bytes += arrived;
        return InputStatus::Bytes;
      }
      if (modifierPressed) return InputStatus::ModifierPressed;
      if (inputEnded_ && keys_.empty()) return InputStatus::EndOfInput;
      if (deadline && steadyNow() >= *deadline) return InputStatus::TimedOut;
      waitForInput(deadline);
      redrawIfResized();
    }
  }

  // Queued: the records in the console's input at the call, or all that the pipe's reader holds
  // (at most kMostWaiting and one read), with the keys already waiting to go; keys held behind
  // a prefix stay held.
  InputStatus readQueued(std::string& bytes) override {
    std::string arrived;
    if (pipe_) {
      if (pipe_->take(arrived, std::string::npos)) inputEnded_ = true;
    } else {
      DWORD waiting = 0;
      if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0) waiting = 0;
      while (waiting > 0 && !inputEnded_) {
        const DWORD taken = std::min<DWORD>(waiting, kRecordsPerRead);
        (void)takeConsoleRecords(taken);
        waiting -= taken;
      }
    }
    takeBreaks();
    keys_.take(steadyNow(), arrived);
    bytes += arrived;
    if (!arrived.empty()) return InputStatus::Bytes;
    return inputEnded_ && keys_.empty() ? InputStatus::EndOfInput : InputStatus::TimedOut;
  }

  [[nodiscard]] bool inputIsTerminal() const override { return inputIsConsole_; }

  void present(const console::Screen& screen) override {
    shown_ = screen;
    draw();
  }

  MonotonicTime monotonicNow() override { return steadyNow(); }

  TimeOfDay timeOfDay() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return TimeOfDay{local.wHour, local.wMinute, local.wSecond, local.wMilliseconds / 10};
  }

  void bell() override {
    if (outputIsConsole_) writeText(L"\a");
  }

  [[noreturn]] void exitProgram(console::ProgramEnd end,
                                const console::Screen& finalScreen) override {
    endRun(*this, outputIsConsole_, end, finalScreen);
  }

 private:
  bool drawAndHandBack(const console::Screen& finalScreen) override {
    shown_ = finalScreen;
    draw();
    handBack();
    restoreConsole();
    return true;
  }
  void restoreKeyboard() override { restoreConsole(); }
  bool writeScreenText(std::string_view text) override { return writeAll(output_, text); }
  void writeError(std::string_view message) override {
    writeAll(GetStdHandle(STD_ERROR_HANDLE), message);
  }
  [[noreturn]] void exitProcess(int status) override { std::exit(status); }

  void enterConsole() {
    gConsole.input = input_;
    gConsole.output = output_;
    if (inputIsConsole_ && GetConsoleMode(input_, &gConsole.inputMode) != 0) {
      gConsole.inputModeSaved = true;
    }
    if (outputIsConsole_ && GetConsoleMode(output_, &gConsole.outputMode) != 0 &&
        GetConsoleCursorInfo(output_, &gConsole.cursor) != 0) {
      gConsole.outputSaved = true;
    }
    gConsole.inConsole = true;
    if (gConsole.inputModeSaved) {
      SetConsoleMode(input_, (gConsole.inputMode & ~kInputModeOff) | kInputModeOn);
    }
    if (gConsole.outputSaved) {
      // The bell is a bell, not a glyph.
      SetConsoleMode(output_, gConsole.outputMode | ENABLE_PROCESSED_OUTPUT);
      CONSOLE_CURSOR_INFO shown = gConsole.cursor;
      shown.bVisible = TRUE;
      SetConsoleCursorInfo(output_, &shown);
    }
  }

  // Whatever has arrived, without waiting: the console's keys and the break keys join the keys
  // waiting to go, the bytes of a pipe go as they are. True when a key went down that brings
  // no key (a modifier alone, a lock key).
  bool takeArrived(std::string& arrived) {
    bool modifierPressed = false;
    if (pipe_) {
      if (pipe_->take(arrived)) inputEnded_ = true;
    } else {
      modifierPressed = takeConsoleRecords(kRecordsPerRead);
    }
    takeBreaks();
    return modifierPressed;
  }

  // The keys pressed before a break are in the console's input by the time the break comes:
  // they go first.
  void takeBreaks() {
    for (int breaks = gConsole.breaks.exchange(0); breaks > 0; --breaks) {
      if (keyEventTranslator_.breakEvent(steadyNow())) {
        keys_.push(std::string(1, static_cast<char>(console::key_code::kBreak)));
      }
    }
  }

  // At most `most` of the console's input records, as many as kRecordsPerRead.
  bool takeConsoleRecords(DWORD most) {
    DWORD waiting = 0;
    if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0) {
      inputEnded_ = true;
      return false;
    }
    if (waiting == 0) return false;
    std::array<INPUT_RECORD, kRecordsPerRead> records{};
    DWORD count = 0;
    const auto wanted =
        static_cast<DWORD>(std::min<std::size_t>(std::min(waiting, most), records.size()));
    if (ReadConsoleInputW(input_, records.data(), wanted, &count) == 0) {
      inputEnded_ = true;
      return false;
    }
    bool modifierPressed = false;
    for (DWORD index = 0; index < count; ++index) {
      if (takeRecord(records[index])) modifierPressed = true;
    }
    return modifierPressed;
  }

  bool takeRecord(const INPUT_RECORD& record) {
    switch (recordAction(record.EventType)) {
      case RecordAction::Key: {
        const KeyInput key =
            keyEventTranslator_.keyEvent(keyEventOf(record.Event.KeyEvent), steadyNow());
        for (int press = 0; key.kind == KeyInputKind::Bytes && press < key.repeats; ++press) {
          keys_.push(key.bytes);
        }
        return key.kind == KeyInputKind::PressOnly;
      }
      case RecordAction::Redraw:
        resized_ = true;
        return false;
      case RecordAction::Ignore:
        return false;
    }
    return false;
  }

  // Until input or a control event arrives, the deadline passes, held keys may go, or it is
  // time to look at the window again.
  void waitForInput(std::optional<MonotonicTime> deadline) {
    DWORD timeout = waitTimeout(console::earliest(deadline, keys_.heldUntil()));
    if (outputIsConsole_) timeout = std::min<DWORD>(timeout, kWindowCheck.count());
    const std::array<HANDLE, 2> handles{gConsole.wake, pipe_ ? pipe_->arrived() : input_};
    const DWORD watched = inputEnded_ ? 1 : 2;
    if (WaitForMultipleObjects(watched, handles.data(), FALSE, timeout) == WAIT_FAILED) {
      // Nothing left to wait for: the input is gone.
      inputEnded_ = true;
    }
  }

  void redrawIfResized() {
    if (!outputIsConsole_) return;
    const std::optional<CONSOLE_SCREEN_BUFFER_INFO> info = screenBufferInfo(output_);
    if (!info) return;
    // A window scrolled over the buffer is the user looking back: the screen stays where it is.
    const bool sameSize =
        windowSize(info->srWindow) == windowSize(window_) && info->dwSize.X == bufferWidth_;
    if (!resized_ && sameSize) return;
    // What a console keeps of its content through a resize differs: start again from a clear
    // window at its new top left.
    resized_ = false;
    window_ = info->srWindow;
    bufferWidth_ = info->dwSize.X;
    clearPending_ = true;
    draw();
  }

  void draw() {
    if (!outputIsConsole_) return;
    if (clearPending_) {
      clearWindow();
      canvas_.forget();
      clearPending_ = false;
    }
    for (const CellRun& run : canvas_.update(shown_)) writeRun(run);
    placeCursor();
  }

  // The window's rows, in the user's colours: outside the screen the window stays as the user
  // has it.
  void clearWindow() {
    const auto rows = static_cast<DWORD>(window_.Bottom - window_.Top + 1);
    const DWORD cells = static_cast<DWORD>(bufferWidth_) * rows;
    const COORD start{0, window_.Top};
    DWORD written = 0;
    FillConsoleOutputCharacterW(output_, L' ', cells, start, &written);
    FillConsoleOutputAttribute(output_, userAttributes_, cells, start, &written);
    cursor_.reset();
  }

  COORD onWindow(int row, int column) const {
    return COORD{static_cast<SHORT>(window_.Left + column - 1),
                 static_cast<SHORT>(window_.Top + row - 1)};
  }

  void writeRun(const CellRun& run) {
    std::vector<CHAR_INFO> cells(run.cells.size());
    for (std::size_t index = 0; index < cells.size(); ++index) {
      cells[index].Char.UnicodeChar = static_cast<WCHAR>(run.cells[index].character);
      cells[index].Attributes = run.cells[index].attributes;
    }
    const COORD start = onWindow(run.row, run.firstColumn);
    const auto length = static_cast<SHORT>(cells.size());
    SMALL_RECT region{start.X, start.Y, static_cast<SHORT>(start.X + length - 1), start.Y};
    WriteConsoleOutputW(output_, cells.data(), COORD{length, 1}, COORD{0, 0}, &region);
  }

  void placeCursor() {
    const COORD target = onWindow(shown_.row(), shown_.column());
    if (cursor_ && cursor_->X == target.X && cursor_->Y == target.Y) return;
    if (SetConsoleCursorPosition(output_, target) != 0) cursor_ = target;
  }

  // The cursor at column 1 of a fresh line under the 25 rows, where the shell's prompt goes:
  // the console scrolls when the window has only 25 rows.
  void handBack() {
    SetConsoleCursorPosition(output_, onWindow(console::kScreenRows, 1));
    writeText(L"\r\n");
  }

  void writeText(std::wstring_view text) {
    DWORD written = 0;
    WriteConsoleW(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

  const HANDLE input_;
  const bool inputIsConsole_;
  const HANDLE output_;
  const bool outputIsConsole_;
  std::optional<PipeReader> pipe_;
  KeyEventTranslator keyEventTranslator_;
  KeyBytesQueue keys_;
  bool inputEnded_ = false;
  bool resized_ = false;

  SMALL_RECT window_{0, 0, console::kScreenColumns - 1, console::kScreenRows - 1};
  SHORT bufferWidth_ = console::kScreenColumns;
  WORD userAttributes_ = 0x07;
  ConsoleCanvas canvas_;
  console::Screen shown_;
  std::optional<COORD> cursor_;
  bool clearPending_ = true;
};

}  // namespace

std::unique_ptr<Platform> openSystemPlatform() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::optional<CONSOLE_SCREEN_BUFFER_INFO> outputInfo = screenBufferInfo(output);
  const TerminalSize size = outputInfo ? windowSize(outputInfo->srWindow) : TerminalSize{};
  if (const std::optional<std::string> refusal = sizeRefusal(size, DisplayKind::ConsoleWindow)) {
    refuseStart(*refusal);
  }
  // Without these the loop could not wait for the input: better no start than one whose input
  // seems to have ended.
  const HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wake == nullptr)
    refuseStart(creationFailure("the event of the input's loop", GetLastError()));
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::optional<PipeReader> pipe;
  if (!standardInputIsConsole()) {
    pipe = PipeReader::start(input);
    if (!pipe) refuseStart(creationFailure("the reader of standard input", GetLastError()));
  }
  return std::make_unique<WindowsConsole>(input, std::move(pipe), wake, output, outputInfo);
}

}  // namespace zemparoline::terminal
