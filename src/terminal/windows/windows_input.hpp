#pragma once

// What the Windows console back end makes of the console's input records and control events,
// kept apart from the system's headers so that it is tested on any machine. The numbers are
// the system's own; the back end checks them against its headers.
#include <cstdint>

namespace zemparoline::terminal::windows {

namespace event_type {
inline constexpr std::uint16_t kKey = 0x0001;
inline constexpr std::uint16_t kMouse = 0x0002;
inline constexpr std::uint16_t kWindowBufferSize = 0x0004;
inline constexpr std::uint16_t kMenu = 0x0008;
inline constexpr std::uint16_t kFocus = 0x0010;
}  // namespace event_type

enum class RecordAction : std::uint8_t { Key, Redraw, Ignore };

// What an input record of the console asks for.
[[nodiscard]] RecordAction recordAction(std::uint16_t eventType);

namespace control_event {
inline constexpr std::uint32_t kCtrlC = 0;
inline constexpr std::uint32_t kCtrlBreak = 1;
inline constexpr std::uint32_t kClose = 2;
inline constexpr std::uint32_t kLogoff = 5;
inline constexpr std::uint32_t kShutdown = 6;
}  // namespace control_event

enum class ControlAction : std::uint8_t {
  BreakKey,  // handled: the break key joins the keys
  EndRun,    // the console is going away: restore it and end with a failure status
  PassOn,    // not the program's: the next handler decides
};

// What a control event of the console asks for. Ctrl+C comes as a key while the run's input
// mode is on; sent as an event (by another program, or a console that sends it so) it is the
// break key too.
[[nodiscard]] ControlAction controlAction(std::uint32_t controlEvent);

}  // namespace zemparoline::terminal::windows
