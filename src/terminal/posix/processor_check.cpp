// The 32-bit x86 program is built for processors with SSE2 (the vectors of the search and all
// floating point), and one without it would die on the first such instruction, wherever that
// is. So before anything of the program runs, this file, built without SSE, asks the processor
// and refuses one without SSE2 in one line. It runs from .preinit_array, before the program's
// constructors, and calls nothing of the program: only the C library's write and _exit.
#include <cpuid.h>
#include <unistd.h>

namespace {

constexpr char kNoSse2[] =
    "zemparoline: the program needs a processor with SSE2 (a Pentium 4 or newer)\n";

bool hasSse2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid also fails where the processor has no CPUID at all (a 486).
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

void refuseWithoutSse2() {
  if (hasSse2()) return;
  // Nothing more can be done about a failed write of the message.
  [[maybe_unused]] const auto written = write(STDERR_FILENO, kNoSse2, sizeof kNoSse2 - 1);
  _exit(1);
}

using StartFunction = void (*)();
[[gnu::section(".preinit_array"), gnu::used]] constexpr StartFunction kCheck = refuseWithoutSse2;

}  // namespace
