#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/input_exercise.hpp"

namespace zemparoline::testing {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Random input leaning on the bytes that matter to the decoder and the editor.
std::vector<std::uint8_t> randomInput(std::mt19937& random, std::size_t length) {
  static constexpr std::uint8_t kInteresting[] = {
      0x1b, '[',  'O',  '~',  ';',  '1',  '5', 'A', 'D', 'H',  '^',  '\r', '\n', 0x7f, 0x08, 0x09,
      0x03, 0x00, 0x12, 0x05, 0x02, 0x06, '"', ',', ' ', 0xc4, 0xc5, 0x8d, 0xbe, 0xe2, 0xf0, 0xff};
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<std::size_t> interesting(0, std::size(kInteresting) - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::vector<std::uint8_t> data(length);
  for (std::uint8_t& byte : data) {
    byte = pick(random) == 0 ? static_cast<std::uint8_t>(anyByte(random))
                             : kInteresting[interesting(random)];
  }
  return data;
}

TEST(InputRobustnessTest, SeededRandomBytes) {
  std::mt19937 random(20260322);
  for (int run = 0; run < 300; ++run) {
    const std::vector<std::uint8_t> data =
        randomInput(random, 64 + 16 * static_cast<std::size_t>(run % 40));
    const auto broken = exerciseInput(data);
    ASSERT_FALSE(broken) << "run " << run << ": " << *broken;
  }
}

TEST(InputRobustnessTest, HostileStreams) {
  // The first byte picks the options; each read is a control byte (here: 16 bytes, no delay)
  // followed by its bytes.
  const auto framed = [](const std::string& body) {
    std::string data(1, '\x01');
    for (std::size_t at = 0; at < body.size(); at += 16) data += '\x0f' + body.substr(at, 16);
    return data;
  };
  const std::string streams[] = {
      std::string(200000, 'x'),                         // a long line without an end
      std::string(100000, '\0'),                        // NUL bytes
      "\x1b[" + std::string(100000, '1'),               // an escape sequence without an end
      std::string(50000, '\x1b'),                       // nothing but Esc
      std::string(30000, '\xc4'),                       // lead bytes without continuations
      std::string(255, 'a') + std::string(5000, '\t'),  // tabs at the limit
  };
  for (const std::string& stream : streams) {
    const auto broken = exerciseInput(bytesOf(framed(stream)));
    EXPECT_FALSE(broken) << stream.substr(0, 4) << ": " << broken.value_or("");
  }
}

}  // namespace
}  // namespace zemparoline::testing
