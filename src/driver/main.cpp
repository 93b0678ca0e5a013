/*
 * Wires the program together and runs it once. Locals are destroyed in reverse order, so the
 * platform and console outlive the engines and driver.
 */
#include "console/console.hpp"
#include "driver/run_driver.hpp"
#include "narrow/narrow_engine.hpp"
#include "terminal/system_platform.hpp"
#include "wide/wide_engine.hpp"

int main() {
  using namespace zemparoline;
  const auto platform = terminal::openSystemPlatform();
  console::Console console(*platform);
  narrow::NarrowEngine narrowEngine(console);
  wide::WideEngine wideEngine(console);
  RunDriver driver(console, narrowEngine, wideEngine);
  driver.run();
}
