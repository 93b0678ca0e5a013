#pragma once

#include "console/console.hpp"
#include "narrow/narrow_engine.hpp"
#include "wide/wide_engine.hpp"

namespace zemparoline {

// The run: title panel, the seven entries, the engine choice and the hand-off.
class RunDriver {
 public:
  RunDriver(console::Console& console, narrow::NarrowEngine& narrowEngine,
            wide::WideEngine& wideEngine)
      : console_(console), narrow_(narrowEngine), wide_(wideEngine) {}

  [[noreturn]] void run();

 private:
  console::Console& console_;
  narrow::NarrowEngine& narrow_;
  wide::WideEngine& wide_;
};

}  // namespace zemparoline
