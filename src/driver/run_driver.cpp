#include "driver/run_driver.hpp"

namespace zemparoline {

void RunDriver::run() {
  narrow_.run(PuzzleInput{});
}

}  // namespace zemparoline
