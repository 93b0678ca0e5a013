/*
 * Sorts raw console event numbers into the few actions the back end knows, keeping no state and
 * calling nothing, so the answer depends on the number alone.
 */
#include "terminal/windows/windows_input.hpp"

namespace zemparoline::terminal::windows {

RecordAction recordAction(std::uint16_t eventType) {
  switch (eventType) {
    case event_type::kKey:
      return RecordAction::Key;
    case event_type::kWindowBufferSize:
      return RecordAction::Redraw;
    default:
      return RecordAction::Ignore;
  }
}

// An unlisted number, such as 3, becomes PassOn, for which onControlEvent returns FALSE.
ControlAction controlAction(std::uint32_t controlEvent) {
  switch (controlEvent) {
    case control_event::kCtrlC:
    case control_event::kCtrlBreak:
      return ControlAction::BreakKey;
    case control_event::kClose:
    case control_event::kLogoff:
    case control_event::kShutdown:
      return ControlAction::EndRun;
    default:
      return ControlAction::PassOn;
  }
}

}  // namespace zemparoline::terminal::windows
