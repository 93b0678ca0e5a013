// The only code that talks to the operating system: terminal modes, signals, reads and
// writes, the clocks and the exit.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "console/screen.hpp"
#include "console/screen_text.hpp"
#include "console/system_platform.hpp"

namespace zemparoline::console {
namespace {

// Placeholder until the terminal is mirrored: input from standard input, the final screen
// written as text at the end.
class PosixTerminal final : public Platform {
 public:
  InputStatus readInput(std::string& bytes, std::optional<MonotonicTime>) override {
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) return InputStatus::EndOfInput;
    bytes.append(buffer, static_cast<std::size_t>(count));
    return InputStatus::Bytes;
  }
  void present(const Screen&) override {}
  MonotonicTime monotonicNow() override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
  TimeOfDay timeOfDay() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000 / 10;
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths)};
  }
  void bell() override {}
  [[noreturn]] void exitProgram(int status, const Screen& finalScreen,
                                std::string_view message) override {
    std::cout << screenDump(finalScreen) << std::flush;
    if (!message.empty()) std::cerr << message << '\n';
    std::exit(status);
  }
};

}  // namespace

std::unique_ptr<Platform> openSystemPlatform() {
  return std::make_unique<PosixTerminal>();
}

}  // namespace zemparoline::console
