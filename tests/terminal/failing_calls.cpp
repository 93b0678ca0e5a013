// Preloaded into the program by terminal_failures_test.sh, so that the program as built meets a
// system that refuses it: FAILING_CALL=NAME:N makes the program's N-th call of NAME (pipe or
// tcsetattr) fail as the system can make it fail. Every other call goes to the C library, and
// so do the calls of the sanitizers' runtime (which makes pipes to probe memory), uncounted.
#include <dlfcn.h>
#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

bool fromSanitizer(void* caller) {
  Dl_info info{};
  if (::dladdr(caller, &info) == 0 || info.dli_fname == nullptr) return false;
  const std::string_view file(info.dli_fname);
  return file.find("libasan") != std::string_view::npos ||
         file.find("libubsan") != std::string_view::npos;
}

// Counts the program's calls of `name`; true for the one that is to fail.
bool failsThisTime(std::string_view name, int& calls, void* caller) {
  if (fromSanitizer(caller)) return false;
  ++calls;
  const char* const setting = std::getenv("FAILING_CALL");
  if (setting == nullptr) return false;
  const std::string_view wanted(setting);
  const std::size_t colon = wanted.find(':');
  if (colon == std::string_view::npos || wanted.substr(0, colon) != name) return false;
  return std::atoi(setting + colon + 1) == calls;
}

template <typename Function>
Function* next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

int gPipeCalls = 0;
int gSetModesCalls = 0;

}  // namespace

extern "C" int pipe(int ends[2]) {
  if (failsThisTime("pipe", gPipeCalls, __builtin_return_address(0))) {
    errno = EMFILE;
    return -1;
  }
  return next<int(int*)>("pipe")(ends);
}

extern "C" int tcsetattr(int fd, int when, const termios* modes) {
  if (failsThisTime("tcsetattr", gSetModesCalls, __builtin_return_address(0))) {
    errno = EIO;
    return -1;
  }
  return next<int(int, int, const termios*)>("tcsetattr")(fd, when, modes);
}
