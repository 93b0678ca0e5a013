#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "support/program_end.hpp"
#include "support/screen_rows.hpp"
#include "support/scripted_platform.hpp"

namespace zemparoline::console {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::ProgramEnded;
using testing::runToEnd;
using testing::storedRow;

class ConsoleInputTest : public ::testing::Test {
 protected:
  ConsoleInputTest() { console.clearScreen(); }

  std::string row(int number) const { return storedRow(console.screen(), number); }
  std::string presentedRow(int number) const {
    return storedRow(platform.presentedScreen(), number);
  }
  // A prompt written as the driver writes one, then the line input.
  std::string readAfterPrompt(int rowNumber) {
    console.setCursor(static_cast<std::int16_t>(rowNumber), 1);
    console.writeText("? ", LineEnd::No);
    return console.readLine();
  }

  testing::ScriptedPlatform platform;
  Console console{platform};
};

TEST_F(ConsoleInputTest, ReadLineGivesTheItem) {
  const std::pair<std::string, std::string> cases[] = {
      {"  7  \r", "7"},
      {"\"12\"\r", "12"},
      {"\r", ""},
      {"15\x1b[1~\x7f\r", "5"},
      {"10\x1b[1~\x1b[2~9\r", "910"},
      {"10\x1b[1~9\r", "90"},
      {"\xc5\xbe\xc5\xa1\xc4\x8d\r", "`{~"},  // žšč are stored as ` { ~
      {"4\x1b[A\x1b[B\r", "4"},
  };
  for (const auto& [typed, item] : cases) {
    platform.type(typed);
    EXPECT_EQ(readAfterPrompt(2), item) << typed;
  }
}

TEST_F(ConsoleInputTest, EchoStaysAndTheCursorGoesBelow) {
  platform.type("  42\r");
  EXPECT_EQ(readAfterPrompt(4), "42");
  EXPECT_EQ(row(4), "?   42");
  EXPECT_EQ(console.screen().row(), 5);
  EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(ConsoleInputTest, InsertModeShowsItsCursorUntilTheLineIsEntered) {
  platform.type("1\x1b[2~");
  EXPECT_EQ(readAfterPrompt(2), "1");
  EXPECT_EQ(platform.presentedScreen().cursorShape(), CursorShape::Insert);
  EXPECT_EQ(console.screen().cursorShape(), CursorShape::Overwrite);
}

TEST_F(ConsoleInputTest, RefusedLineIsRedoneBelow) {
  for (const std::string refused : {"12,5\r", "\"5\"x\r"}) {
    console.clearScreen();
    platform.type(refused + "3\r");
    EXPECT_EQ(readAfterPrompt(6), "3");
    EXPECT_EQ(row(6), "? " + refused.substr(0, refused.size() - 1));
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8), "Redo from start");
    EXPECT_EQ(row(9), "3");
    EXPECT_EQ(console.screen().row(), 10);
  }
}

TEST_F(ConsoleInputTest, BellForEachRefusedKey) {
  platform.type(std::string(256, '1') + "\x1b[A\x07\r");
  EXPECT_EQ(readAfterPrompt(2), std::string(255, '1'));
  EXPECT_EQ(platform.bells(), 3);
  // A character the set lacks sounds the bell and is not placed: the euro, and U+FFFD, which a
  // back end gives for a byte that is no character.
  platform.type(
      "1\xe2\x82\xac"
      "2\xef\xbf\xbd\r");
  EXPECT_EQ(readAfterPrompt(10), "12");
  EXPECT_EQ(platform.bells(), 5);
}

TEST_F(ConsoleInputTest, EscapeKeyNeedsThePauseAfterIt) {
  // Esc followed at once by a letter is Alt with the letter, refused; after a pause it erases.
  platform.type("ab\x1b");
  platform.type("x\r", milliseconds(40));
  EXPECT_EQ(readAfterPrompt(2), "x");
  platform.type("ab\x1bx\r");
  EXPECT_EQ(readAfterPrompt(4), "ab");
  EXPECT_EQ(platform.bells(), 1);
  // A sequence split over two reads is still one key.
  platform.type("ab\x1b[");
  platform.type("D\x7f\r", milliseconds(2));
  EXPECT_EQ(readAfterPrompt(6), "b");
}

TEST_F(ConsoleInputTest, KeysTypedBeforeTheCallCount) {
  platform.type("9\r");
  console.waitForKey(1);  // the key is older than the wait: it does not end it
  EXPECT_EQ(readAfterPrompt(2), "9");
}

TEST_F(ConsoleInputTest, LineFeedIsEnterOnlyOffATerminal) {
  platform.type("7\n8\r");
  EXPECT_EQ(readAfterPrompt(2), "78");
  testing::ScriptedPlatform pipe(false);
  Console fromPipe(pipe);
  pipe.type("3\r\n4\n");
  EXPECT_EQ(fromPipe.readLine(), "3");
  EXPECT_EQ(fromPipe.readLine(), "4");
}

// A last line without its line end is entered as if the line end followed.
TEST_F(ConsoleInputTest, EndOfInputEntersTheLineTypedSoFar) {
  platform.type("12");
  EXPECT_EQ(readAfterPrompt(3), "12");
  EXPECT_EQ(row(3), "? 12");
  EXPECT_EQ(console.screen().row(), 4);
  EXPECT_EQ(console.screen().column(), 1);
}

// With nothing on the line, or only a refused one, there is nothing to enter: status 1, and the
// screen as it stood.
TEST_F(ConsoleInputTest, EndOfInputWithNothingTypedEndsTheProgramWithStatusOne) {
  const struct {
    std::string typed;
    int lastRow;
    std::string lastRowText;
  } cases[] = {
      {"", 3, "?"},
      {"12\x7f\x7f", 3, "?"},
      {"12\r", 3, "? 12"},
      {"12,5", 5, "Redo from start"},
  };
  for (const auto& [typed, lastRow, lastRowText] : cases) {
    console.clearScreen();
    platform.type(typed);
    // A copy: clang 14 cannot capture a structured binding.
    const bool lineEntered = typed.ends_with('\r');
    const ProgramEnded ended = runToEnd([&] {
      (void)readAfterPrompt(3);
      if (lineEntered) (void)console.readLine();
    });
    EXPECT_EQ(ended.status, 1) << typed;
    EXPECT_EQ(ended.message, "zemparoline: the input ended before the line was entered\n");
    EXPECT_EQ(presentedRow(lastRow), lastRowText) << typed;
  }
}

TEST_F(ConsoleInputTest, CtrlCShowsBreakWaitsForAKeyAndEndsWithStatusZero) {
  platform.type("12\x1b[D\x1b[D\x03zz");
  platform.type("y", milliseconds(100));  // inside the pause: dropped
  platform.type("k", seconds(2));         // at 2.1 s: the key that ends it, not echoed
  platform.type("left over", seconds(3));
  const ProgramEnded ended = runToEnd([&] { (void)readAfterPrompt(5); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(presentedRow(5), "? 12*Break*");
  EXPECT_EQ(presentedRow(6), "Hit any key to return to system");
  EXPECT_EQ(presentedRow(7), "");
  EXPECT_EQ(platform.presentedScreen().row(), 7);
  EXPECT_EQ(platform.presentedScreen().column(), 1);
  EXPECT_EQ(platform.monotonicNow(), milliseconds(2100));
  EXPECT_TRUE(platform.inputLeft());
}

TEST_F(ConsoleInputTest, AnEscJustBeforeTheEndOfTheBreakPauseIsDroppedToo) {
  platform.type("5\x03");
  // Still waiting for the decoder's timeout when the pause of 300 ms ends.
  platform.type("\x1b", milliseconds(290));
  platform.type("k", seconds(2));  // at 2.29 s: the key that ends it
  const ProgramEnded ended = runToEnd([&] { (void)readAfterPrompt(5); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(platform.monotonicNow(), milliseconds(2290));
}

TEST_F(ConsoleInputTest, CtrlCAtTheEndOfTheInputStillEndsWithStatusZero) {
  platform.type("5\x03");
  const ProgramEnded ended = runToEnd([&] { (void)readAfterPrompt(24); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(presentedRow(22), "? 5*Break*");
  EXPECT_EQ(presentedRow(23), "Hit any key to return to system");
}

TEST_F(ConsoleInputTest, PollKeyGivesCharactersAndExtendedKeys) {
  platform.type("a\x1b[A\xc5\xbe\x1b[99~");
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), std::string({'\0', '\x48'}));
  EXPECT_EQ(console.pollKey(), "`");
  EXPECT_EQ(console.pollKey(), std::string(2, '\0'));
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_EQ(platform.monotonicNow(), milliseconds(0));  // it never waits
}

TEST_F(ConsoleInputTest, TimedWaitCountsTicksOfTheClock) {
  // Seconds asked for, and the wait in ticks of 1 / 18.2 s worked out by hand: 18 a second
  // and a fifth of a tick a second, the fifth rounded to the nearest tick.
  const struct {
    std::int32_t asked;
    double waited;
  } cases[] = {
      {10, 10.0},               // 182 ticks, the program's own wait
      {1, 0.989011},            // 18 ticks
      {2, 1.978022},            // 36 ticks
      {3, 3.021978},            // 55 ticks
      {5, 5.0},                 // 91 ticks
      {7, 6.978022},            // 127 ticks
      {8, 8.021978},            // 146 ticks
      {131071, 131070.989011},  // 2385492 ticks, the longest wait with a limit
  };
  for (const auto& [asked, waited] : cases) {
    const MonotonicTime start = platform.monotonicNow();
    console.waitForKey(asked);
    const std::chrono::duration<double> length = platform.monotonicNow() - start;
    EXPECT_NEAR(length.count(), waited, 1e-6) << asked << " s";
  }
}

// The end of a run: the wait, then pollKey until the queue is empty. The emptying takes what was
// there when it began and ends, however long a writer goes on.
TEST_F(ConsoleInputTest, EmptyingTheQueueEndsWhileKeysKeepComing) {
  platform.type("ab");
  platform.typeEndlessly("x\n");
  console.waitForKey(10);
  EXPECT_EQ(console.pollKey(), "a");
  int taken = 1;
  while (!console.pollKey().empty()) ASSERT_LT(++taken, 10'000);
  EXPECT_GT(taken, 2);  // the writer's keys that had come were taken too
}

TEST_F(ConsoleInputTest, TimedWaitEndsAtANewKeyWhichStaysQueued) {
  platform.type("a");
  platform.type("b", seconds(3));
  platform.present(console.screen());
  const int presentsBefore = platform.presents();
  console.waitForKey(10);
  EXPECT_EQ(platform.monotonicNow(), seconds(3));
  EXPECT_GT(platform.presents(), presentsBefore);
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), "b");
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleInputTest, TimedWaitWithAKeyBeforeTheCallRunsItsFullTime) {
  platform.type("x");
  console.waitForKey(10);
  EXPECT_EQ(platform.monotonicNow(), seconds(10));
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(console.pollKey(), "");
}

// However much was typed before the call, and in however many reads it comes, all of it is
// waiting when the wait begins: none of it ends the wait, and the emptying takes all of it.
TEST_F(ConsoleInputTest, TimedWaitWithMuchTypedAheadRunsItsFullTime) {
  constexpr int kReads = 100;
  constexpr int kReadSize = 4096;
  for (int read = 0; read < kReads; ++read) platform.type(std::string(kReadSize, '7'));
  platform.type("k", seconds(12));
  console.waitForKey(10);
  EXPECT_EQ(platform.monotonicNow(), seconds(10));
  int drained = 0;
  while (console.pollKey() == "7") ++drained;
  EXPECT_EQ(drained, kReads * kReadSize);
  EXPECT_TRUE(platform.inputLeft());
}

TEST_F(ConsoleInputTest, LoneEscEndsTheTimedWaitAfterItsTimeout) {
  platform.type("\x1b", seconds(2));
  console.waitForKey(10);
  EXPECT_EQ(platform.monotonicNow(), seconds(2) + kEscapeTimeout);
  EXPECT_EQ(console.pollKey(), "\x1b");
}

TEST_F(ConsoleInputTest, ModifierPressedAloneEndsOnlyTheTimedWait) {
  // Pressed before the call it does not count; pressed during the wait it ends the wait and
  // leaves no key behind.
  platform.pressModifier();
  platform.pressModifier(seconds(4));
  console.waitForKey(10);
  EXPECT_EQ(platform.monotonicNow(), seconds(4));
  EXPECT_EQ(console.pollKey(), "");
  // The line input and the key after a break take no notice of it.
  platform.type("4");
  platform.pressModifier(seconds(1));
  platform.type("2\r\x03", seconds(1));
  platform.pressModifier(seconds(1));
  platform.type("q", seconds(1));
  EXPECT_EQ(readAfterPrompt(2), "42");
  const ProgramEnded ended = runToEnd([&] { (void)readAfterPrompt(4); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_FALSE(platform.inputLeft());
}

TEST_F(ConsoleInputTest, TimedWaitWithoutALimit) {
  for (const std::int32_t wait : {0, -1, 131072}) {
    const MonotonicTime start = platform.monotonicNow();
    platform.type("k", seconds(100000));
    console.waitForKey(wait);
    EXPECT_EQ(platform.monotonicNow() - start, seconds(100000)) << wait;
    EXPECT_EQ(console.pollKey(), "k");
  }
  // With no limit and no more input the wait returns at once.
  const MonotonicTime end = platform.monotonicNow();
  console.waitForKey(0);
  EXPECT_EQ(platform.monotonicNow(), end);
}

TEST_F(ConsoleInputTest, ClockBellAndEnd) {
  platform.setTimeOfDay({13, 45, 30, 25});
  EXPECT_FLOAT_EQ(console.clockSeconds(), 49530.25F);
  platform.setTimeOfDay({23, 59, 59, 99});
  const float beforeMidnight = console.clockSeconds();
  platform.advance(milliseconds(20));
  EXPECT_LT(console.clockSeconds() - beforeMidnight, 0.0F);

  console.beep();
  EXPECT_EQ(platform.bells(), 1);

  console.setCursor(3, 4);
  const ProgramEnded ended = runToEnd([&] { console.endProgram(); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(platform.presentedScreen().row(), 3);
  EXPECT_EQ(platform.presentedScreen().column(), 4);
}

}  // namespace
}  // namespace zemparoline::console
