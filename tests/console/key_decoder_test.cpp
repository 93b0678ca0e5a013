/*
 * Feeds raw terminal bytes to the decoder and compares the keys that come out: characters with a
 * code, extended keys with a scan code, and the extended None key for input that stands for no
 * key. Times are passed in as values, so a test chooses when each read arrives and never waits.
 * Between reads the decoder holds an unfinished escape sequence or character until more bytes, the
 * timeout or finish() settles it. All tests but the last go through decode, and the keys are
 * compared as text made by describe.
 */
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace zemparoline::console {
namespace {

using std::chrono::milliseconds;

Key ch(std::uint8_t code) {
  return Key::character(code);
}
Key ext(ScanCode code) {
  return Key::extended(code);
}
// Lets a table give a scan code as a number, such as 155 for Alt+Left.
Key ext(int code) {
  return Key::extended(static_cast<ScanCode>(code));
}
// The key expected for input that is complete or cut off but cannot be mapped. It is still one key
// in the queue, so the caller can refuse it.
const Key kNone = ext(ScanCode::None);

// Turns keys into text such as "char 97; ext 72; ", so that a failed comparison shows both lists
// in readable form and the kind of key counts as well as its code.
std::string describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += (key.isExtended() ? "ext " : "char ") + std::to_string(key.code()) + "; ";
  }
  return text;
}

struct Arrival {
  std::string bytes;
  milliseconds at;
};

// The keys decoded from the arrivals, read at `readAt`.
std::vector<Key> decode(const std::vector<Arrival>& arrivals, milliseconds readAt,
                        bool lineFeedIsEnter = false) {
  KeyDecoder decoder;
  // Has to come before the first feed, since line feeds are decoded as they arrive.
  decoder.setLineFeedIsEnter(lineFeedIsEnter);
  std::deque<Key> keys;
  for (const Arrival& arrival : arrivals) decoder.feed(arrival.bytes, arrival.at, keys);
  // Settles only what is still open at `readAt`. A gap between two arrivals is judged by feed from
  // the arrival times, which is why some cases can pass a `readAt` earlier than the last arrival.
  decoder.settle(readAt, keys);
  return {keys.begin(), keys.end()};
}

// Bytes that arrive in one read and are decoded at once, with no timeout passed.
std::vector<Key> decodeAtOnce(const std::string& bytes) {
  // With no time passed, an unfinished sequence at the end of the bytes gives no key at all.
  return decode({{bytes, milliseconds(0)}}, milliseconds(0));
}

struct SequenceCase {
  std::string bytes;
  Key key;
};

TEST(KeyDecoderTest, EveryTerminalVariantGivesItsKey) {
  // The modifier parameter is one more than a sum of Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl and 3
  // is Alt. Shift+Left falls back to plain Left, but Shift+F1 has a code of its own. Literals are
  // split before a letter or digit that is also a hex digit, because "\x1ba" would read as a
  // single escape.
  const SequenceCase cases[] = {
      {"\x1b[A", ext(ScanCode::Up)},
      {"\x1bOA", ext(ScanCode::Up)},
      {"\x1b[B", ext(ScanCode::Down)},
      {"\x1bOC", ext(ScanCode::Right)},
      {"\x1b[D", ext(ScanCode::Left)},
      {"\x1b[1~", ext(ScanCode::Home)},
      {"\x1b[H", ext(ScanCode::Home)},
      {"\x1bOH", ext(ScanCode::Home)},
      {"\x1b[7~", ext(ScanCode::Home)},
      {"\x1b[4~", ext(ScanCode::End)},
      {"\x1b[F", ext(ScanCode::End)},
      {"\x1bOF", ext(ScanCode::End)},
      {"\x1b[8~", ext(ScanCode::End)},
      {"\x1b[2~", ext(ScanCode::Insert)},
      {"\x1b[3~", ext(ScanCode::Delete)},
      {"\x1b[5~", ext(ScanCode::PageUp)},
      {"\x1b[6~", ext(ScanCode::PageDown)},
      {"\x1bOP", ext(ScanCode::F1)},
      {"\x1b[11~", ext(ScanCode::F1)},
      {"\x1b[[A", ext(ScanCode::F1)},
      {"\x1bOS", ext(ScanCode::F4)},
      {"\x1b[14~", ext(ScanCode::F4)},
      {"\x1b[15~", ext(ScanCode::F5)},
      {"\x1b[[E", ext(ScanCode::F5)},
      {"\x1b[17~", ext(ScanCode::F6)},
      {"\x1b[21~", ext(ScanCode::F10)},
      {"\x1b[23~", ext(ScanCode::F11)},
      {"\x1b[24~", ext(ScanCode::F12)},
      {"\x1b[1;5D", ext(ScanCode::CtrlLeft)},
      {"\x1b[5D", ext(ScanCode::CtrlLeft)},
      {"\x1bOd", ext(ScanCode::CtrlLeft)},
      {"\x1b[1;5C", ext(ScanCode::CtrlRight)},
      {"\x1bOc", ext(ScanCode::CtrlRight)},
      {"\x1b[1;5A", ext(ScanCode::CtrlUp)},
      {"\x1b[1;5H", ext(ScanCode::CtrlHome)},
      {"\x1b[7^", ext(ScanCode::CtrlHome)},
      {"\x1b[1;5F", ext(ScanCode::CtrlEnd)},
      {"\x1b[8^", ext(ScanCode::CtrlEnd)},
      {"\x1b[6;5~", ext(ScanCode::CtrlPageDown)},
      {"\x1b[6^", ext(ScanCode::CtrlPageDown)},
      {"\x1b[5;5~", ext(ScanCode::CtrlPageUp)},
      {"\x1b[1;2D", ext(ScanCode::Left)},  // Shift+Left
      {"\x1b[d", ext(ScanCode::Left)},     // rxvt Shift+Left
      {"\x1b[1;3D", ext(155)},             // Alt+Left
      {"\x1b[1;2P", ext(84)},              // Shift+F1
      {"\x1b[15;5~", ext(98)},             // Ctrl+F5
      {"\x1b[24;3~", ext(140)},            // Alt+F12
      {"\x1b[Z", ext(ScanCode::ShiftTab)},
      {"\x1bOq", ch('1')},  // keypad in application mode
      {"\x1bOM", ch(13)},
      {"\x1b"
       "a",
       ext(30)},           // Alt+a
      {"\x1bQ", ext(16)},  // Alt+Shift+q
      {"\x1b"
       "5",
       ext(124)},
      {"\r", ch(13)},
      {"\x7f", ch(8)},
      {"\x08", ch(8)},
      {"\t", ch(9)},
      {"\n", ch(10)},
      {std::string(1, '\0'), ext(ScanCode::CtrlTwo)},
      {"\x03", ch(3)},
      {"\x1d", ch(29)},
      {"a", ch('a')},
      {"\xc5\xbe", ch(96)},   // ž
      {"\xc5\xa1", ch(123)},  // š
      {"\xc4\x8d", ch(126)},  // č
      {"\xe2\x95\x91", ch(186)},
      {"\xc2\xa0", ch(255)},  // no-break space
      {"\xe2\x8c\x82", ch(127)},
  };
  for (const SequenceCase& c : cases) {
    // The message leaves out the first byte, which is Esc in most cases and would act on the
    // terminal that prints it. A case needs at least one byte, since substr(1) throws on an empty
    // string.
    EXPECT_EQ(describe(decodeAtOnce(c.bytes)), describe({c.key})) << c.bytes.substr(1);
  }
}

TEST(KeyDecoderTest, CharactersTheSetLacksGiveAKeyWithoutCode) {
  // The set shows the grave accent, left brace and tilde as letters, so those are lacking too.
  // The glyphs of control codes (♥ 3, ◘ 8, ♪ 13, ← 27) must not act as Ctrl+C, Backspace,
  // Enter or Esc.
  for (const std::string bytes : {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc4\x8c", "`", "{", "~",
                                  "\xe2\x99\xa5", "\xe2\x97\x98", "\xe2\x99\xaa", "\xe2\x86\x90"}) {
    // A well-formed character gives one None key however many bytes it has: the four bytes of the
    // emoji make one key, not four.
    EXPECT_EQ(describe(decodeAtOnce(bytes)), describe({kNone})) << bytes;
  }
}

TEST(KeyDecoderTest, SeveralKeysInOneRead) {
  EXPECT_EQ(describe(decodeAtOnce("\x1b[D\x1b[D\x1b[1~")),
            describe({ext(ScanCode::Left), ext(ScanCode::Left), ext(ScanCode::Home)}));
  // Six bytes make five keys, since the last two bytes are one character.
  EXPECT_EQ(describe(decodeAtOnce("12\r\x7f\xc5\xbe")),
            describe({ch('1'), ch('2'), ch(13), ch(8), ch(96)}));
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheTimeout) {
  const milliseconds start(1000);
  // One millisecond can decide here: at 24 ms the Esc may still begin a sequence, and once exactly
  // kEscapeTimeout has passed it is a key.
  EXPECT_TRUE(decode({{"\x1b", start}}, start + milliseconds(24)).empty());
  EXPECT_EQ(describe(decode({{"\x1b", start}}, start + kEscapeTimeout)), describe({ch(27)}));
  // The rest of a sequence in a later read, inside the timeout.
  EXPECT_EQ(describe(decode({{"\x1b", start}, {"[A", start + milliseconds(10)}}, start)),
            describe({ext(ScanCode::Up)}));
  // A key typed after the timeout is a key of its own.
  EXPECT_EQ(describe(decode({{"\x1b", start}, {"a", start + milliseconds(30)}}, start)),
            describe({ch(27), ch('a')}));
  // The second Esc does not turn the first into an Alt key; each comes out as code 27.
  EXPECT_EQ(describe(decode({{"12\x1b\x1b", start}}, start + kEscapeTimeout)),
            describe({ch('1'), ch('2'), ch(27), ch(27)}));
}

TEST(KeyDecoderTest, SequencesCutOffByTheTimeout) {
  const milliseconds later(100);
  // With no more bytes to come, the introducer is read as Alt with the character after Esc.
  EXPECT_EQ(describe(decode({{"\x1b[", milliseconds(0)}}, later)), describe({ext(26)}));  // Alt+[
  EXPECT_EQ(describe(decode({{"\x1bO", milliseconds(0)}}, later)), describe({ext(24)}));  // Alt+O
  // Once a parameter has arrived, the Alt reading no longer applies, and the whole piece becomes
  // one None key.
  EXPECT_EQ(describe(decode({{"\x1b[1;5", milliseconds(0)}}, later)), describe({kNone}));
  EXPECT_EQ(describe(decode({{"\xe2\x95", milliseconds(0)}}, later)), describe({kNone}));
  // The lead byte 0xE2 announces three bytes and two are here, so the decoder still waits for the
  // third.
  EXPECT_TRUE(decode({{"\xe2\x95", milliseconds(0)}}, milliseconds(1)).empty());
}

TEST(KeyDecoderTest, UnknownAndBrokenInputNeverReachesTheLine) {
  // The last byte of many cases is a plain key that must come out unharmed, which shows that the
  // decoder is back at its start. A control byte inside a sequence ends it and then counts as a
  // key itself. Malformed UTF-8 gives one None key for each byte that fits nowhere: 0xED may not
  // be followed by 0xA0, so ED A0 80 gives three.
  const std::vector<std::pair<std::string, std::vector<Key>>> cases = {
      {"\x1b[99~7", {kNone, ch('7')}},
      {"\x1b[?1;2c7", {kNone, ch('7')}},  // a terminal's report
      {"\x1b[1;99D7", {kNone, ch('7')}},  // modifier out of range
      {"\x1b[1 q7", {kNone, ch('7')}},    // intermediate byte
      {"\x1b[1\x03", {kNone, ch(3)}},     // Ctrl+C still gets through
      {"\x1b[1\x1b[A", {kNone, ext(ScanCode::Up)}},
      {"\x1b[[\x01", {kNone, ch(1)}},
      {"\xc4"
       "a",
       {kNone, ch('a')}},                                  // lead byte without its continuation
      {"\x80\xbf", {kNone, kNone}},                        // stray continuation bytes
      {"\xc0\x80", {kNone, kNone}},                        // overlong form
      {"\xed\xa0\x80", {kNone, kNone, kNone}},             // surrogate
      {"\xf4\x90\x80\x80", {kNone, kNone, kNone, kNone}},  // past U+10FFFF
      {"\xff"
       "5",
       {kNone, ch('5')}},
      {"\x1b\x01", {ch(27), ch(1)}},
  };
  for (const auto& [bytes, keys] : cases) {
    EXPECT_EQ(describe(decodeAtOnce(bytes)), describe(keys)) << bytes.substr(1);
  }
}

TEST(KeyDecoderTest, EndlessSequenceIsOneKeyAndSkippedToItsEnd) {
  // Far longer than a real sequence. If the skipping stopped at some length, the remaining digits
  // would come out as typed 1s.
  const std::string endless = "\x1b[" + std::string(100000, '1');
  EXPECT_EQ(describe(decodeAtOnce(endless + "A5")), describe({kNone, ch('5')}));
  // Cut off by the timeout instead: what follows is typed again.
  EXPECT_EQ(
      describe(decode({{endless, milliseconds(0)}, {"5", milliseconds(50)}}, milliseconds(50))),
      describe({kNone, ch('5')}));
}

TEST(KeyDecoderTest, LineFeedIsEnterOnlyWhenAsked) {
  EXPECT_EQ(describe(decode({{"7\n", milliseconds(0)}}, milliseconds(0), true)),
            describe({ch('7'), ch(13)}));
  // The line feed after the carriage return belongs to the same Enter, while each of the two at
  // the end is an Enter of its own: 7, Enter, 8, Enter, Enter.
  EXPECT_EQ(describe(decode({{"7\r\n8\n\n", milliseconds(0)}}, milliseconds(0), true)),
            describe({ch('7'), ch(13), ch('8'), ch(13), ch(13)}));
  // A carriage return and a line feed in separate reads are still one Enter.
  EXPECT_EQ(
      describe(decode({{"7\r", milliseconds(0)}, {"\n8", milliseconds(1)}}, milliseconds(1), true)),
      describe({ch('7'), ch(13), ch('8')}));
  EXPECT_EQ(describe(decode({{"7\r\n", milliseconds(0)}}, milliseconds(0), false)),
            describe({ch('7'), ch(13), ch(10)}));
}

TEST(KeyDecoderTest, SettleDeadlineFollowsTheLastArrival) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed("a", milliseconds(5), keys);
  // A complete key leaves nothing open, so there is no time at which the caller would have to come
  // back.
  EXPECT_FALSE(decoder.settleDeadline());
  decoder.feed("\x1b", milliseconds(10), keys);
  EXPECT_EQ(decoder.settleDeadline(), MonotonicTime(milliseconds(10) + kEscapeTimeout));
  // Settles the waiting Esc without regard to the time, as is needed when no more input can come.
  decoder.finish(keys);
  EXPECT_FALSE(decoder.settleDeadline());
  EXPECT_EQ(describe({keys.begin(), keys.end()}), describe({ch('a'), ch(27)}));
}

}  // namespace
}  // namespace zemparoline::console
