#include "console/console.hpp"
#include "console/system_platform.hpp"
#include "driver/run_driver.hpp"
#include "narrow/narrow_engine.hpp"
#include "wide/wide_engine.hpp"

int main() {
  using namespace zemparoline;
  const auto platform = console::openSystemPlatform();
  console::Console console(*platform);
  console.setLineFeedIsEnter(!console::standardInputIsTerminal());
  narrow::NarrowEngine narrowEngine(console);
  wide::WideEngine wideEngine(console);
  RunDriver driver(console, narrowEngine, wideEngine);
  driver.run();
}
