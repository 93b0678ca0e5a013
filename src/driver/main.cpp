// Until the run driver is built: draw a few rows through the console and print the screen.
#include <cstdint>
#include <iostream>

#include "console/console.hpp"
#include "console/screen_text.hpp"

int main() {
  using namespace zemparoline::console;
  Console console;
  console.selectTextScreen();
  console.setColour(7);
  console.clearScreen();
  console.setCursor(2, 1);
  const std::int16_t numbers[] = {3, 7, 2, 9, 1, 4};
  std::int16_t position = 1;
  for (const std::int16_t number : numbers) {
    console.writeTemplate(" #. BROJ  = #####", {position, number}, LineEnd::Yes);
    ++position;
  }
  console.writeText("", LineEnd::Yes);
  console.writeTemplate(" REZULTAT = #####", {std::int16_t{347}}, LineEnd::Yes);
  console.setCursor(20, 32);
  console.writeText("Prora~un u toku ...", LineEnd::No);
  std::cout << screenDump(console.screen());
  return 0;
}
