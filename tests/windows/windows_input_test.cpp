/*
 * Checks how the numbers of console input records and control events are sorted into actions. Each
 * test walks a table of pairs and keeps no state, so the tests can run in any order. The
 * expectations do not stop a loop, so one run reports every pair that fails.
 */
#include "terminal/windows/windows_input.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace zemparoline::terminal::windows {
namespace {

TEST(ConsoleEvents, RecordsToKeysAndRedraws) {
  // The event types are single bits, and 0x0040 stands for a type without a name here: it must be
  // ignored, not taken for a key or a redraw.
  const std::pair<std::uint16_t, RecordAction> cases[] = {
      {0x0001, RecordAction::Key},     // KEY_EVENT
      {0x0004, RecordAction::Redraw},  // WINDOW_BUFFER_SIZE_EVENT
      {0x0002, RecordAction::Ignore},  // MOUSE_EVENT
      {0x0008, RecordAction::Ignore},  // MENU_EVENT
      {0x0010, RecordAction::Ignore},  // FOCUS_EVENT
      {0x0040, RecordAction::Ignore},
  };
  for (const auto& [eventType, action] : cases) {
    EXPECT_EQ(recordAction(eventType), action) << eventType;
  }
}

// The Windows build checks the numbers against its headers, this on every machine.
TEST(ConsoleEvents, TheNumbersAreThoseOfWindows) {
  const std::pair<std::uint32_t, std::uint32_t> numbers[] = {
      {event_type::kKey, 0x0001},
      {event_type::kMouse, 0x0002},
      {event_type::kWindowBufferSize, 0x0004},
      {event_type::kMenu, 0x0008},
      {event_type::kFocus, 0x0010},
      {control_event::kCtrlC, 0},
      {control_event::kCtrlBreak, 1},
      {control_event::kClose, 2},
      {control_event::kLogoff, 5},
      {control_event::kShutdown, 6},
  };
  for (const auto& [code, windows] : numbers) EXPECT_EQ(code, windows);
}

TEST(ConsoleEvents, ControlEventsToTheBreakKeyAndTheEnd) {
  // The named events leave a gap between 2 and 5. The numbers 3 and 4 in it must be passed on,
  // neither pressing the break key nor ending the run.
  const std::pair<std::uint32_t, ControlAction> cases[] = {
      {control_event::kCtrlC, ControlAction::BreakKey},
      {control_event::kCtrlBreak, ControlAction::BreakKey},
      {control_event::kClose, ControlAction::EndRun},
      {control_event::kLogoff, ControlAction::EndRun},
      {control_event::kShutdown, ControlAction::EndRun},
      {3, ControlAction::PassOn},
      {4, ControlAction::PassOn},
  };
  for (const auto& [controlEvent, action] : cases) {
    EXPECT_EQ(controlAction(controlEvent), action) << controlEvent;
  }
}

}  // namespace
}  // namespace zemparoline::terminal::windows
