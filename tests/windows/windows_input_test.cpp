#include "terminal/windows/windows_input.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace zemparoline::terminal::windows {
namespace {

TEST(ConsoleEvents, RecordsToKeysAndRedraws) {
  const std::pair<std::uint16_t, RecordAction> cases[] = {
      {event_type::kKey, RecordAction::Key},
      {event_type::kWindowBufferSize, RecordAction::Redraw},
      {event_type::kMouse, RecordAction::Ignore},
      {event_type::kMenu, RecordAction::Ignore},
      {event_type::kFocus, RecordAction::Ignore},
      {0x0040, RecordAction::Ignore},
  };
  for (const auto& [eventType, action] : cases) {
    EXPECT_EQ(recordAction(eventType), action) << eventType;
  }
}

TEST(ConsoleEvents, ControlEventsToTheBreakKeyAndTheEnd) {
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
