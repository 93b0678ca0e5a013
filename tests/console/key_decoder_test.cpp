#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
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

// Each key alone and with Shift, Ctrl and Alt, as xterm sends them (the modifier as 1 + Shift
// + 2 Alt + 4 Ctrl after "1;" or the key's number), gives the PC keyboard's code of that
// combination; 0 where the PC has none.
struct ModifiedKeyCase {
  const char* name;
  const char* number;  // before the modifier; empty where the plain form has none
  char final;
  int plain, shift, ctrl, alt;
};

std::string xtermForm(const ModifiedKeyCase& key, int modifier) {
  const bool tilde = key.final == '~';
  std::string bytes = "\x1b[";
  if (modifier == 1) {
    bytes += tilde ? key.number : "";
  } else {
    bytes += (tilde ? std::string(key.number) : "1") + ";" + std::to_string(modifier);
  }
  return bytes + key.final;
}

TEST(KeyDecoderTest, EveryKeyWithEachModifierGivesThePcCode) {
  const ModifiedKeyCase cases[] = {
      {"Up", "", 'A', 72, 72, 141, 152},        {"Down", "", 'B', 80, 80, 145, 160},
      {"Right", "", 'C', 77, 77, 116, 157},     {"Left", "", 'D', 75, 75, 115, 155},
      {"Home", "", 'H', 71, 71, 119, 151},      {"End", "", 'F', 79, 79, 117, 159},
      {"Centre", "", 'E', 76, 76, 143, 0},      {"Insert", "2", '~', 82, 82, 146, 162},
      {"Delete", "3", '~', 83, 83, 147, 163},   {"PageUp", "5", '~', 73, 73, 132, 153},
      {"PageDown", "6", '~', 81, 81, 118, 161}, {"F1", "", 'P', 59, 84, 94, 104},
      {"F2", "", 'Q', 60, 85, 95, 105},         {"F3", "", 'R', 61, 86, 96, 106},
      {"F4", "", 'S', 62, 87, 97, 107},         {"F5", "15", '~', 63, 88, 98, 108},
      {"F6", "17", '~', 64, 89, 99, 109},       {"F7", "18", '~', 65, 90, 100, 110},
      {"F8", "19", '~', 66, 91, 101, 111},      {"F9", "20", '~', 67, 92, 102, 112},
      {"F10", "21", '~', 68, 93, 103, 113},     {"F11", "23", '~', 133, 135, 137, 139},
      {"F12", "24", '~', 134, 136, 138, 140},
  };
  for (const ModifiedKeyCase& key : cases) {
    const std::pair<int, int> forms[] = {{1, key.plain}, {2, key.shift}, {5, key.ctrl},
                                         {3, key.alt},   {7, key.alt},   {6, key.ctrl}};
    for (const auto& [modifier, code] : forms) {
      EXPECT_EQ(describe(decodeAtOnce(xtermForm(key, modifier))), describe({ext(code)}))
          << key.name << " with modifier " << modifier;
    }
  }
}

TEST(KeyDecoderTest, EveryOtherFormOfAKeyGivesItsCode) {
  const SequenceCase cases[] = {
      {"\x1b[C", ext(77)},
      {"\x1bOB", ext(80)},
      {"\x1bOD", ext(75)},  // cursor keys
      {"\x1b[a", ext(72)},
      {"\x1b[b", ext(80)},
      {"\x1b[c", ext(77)},  // rxvt Shift+arrows
      {"\x1bOa", ext(141)},
      {"\x1bOb", ext(145)},  // rxvt Ctrl+arrows
      {"\x1bOE", ext(76)},
      {"\x1bOQ", ext(60)},
      {"\x1bOR", ext(61)},
      {"\x1b[12~", ext(60)},
      {"\x1b[13~", ext(61)},
      {"\x1b[18~", ext(65)},
      {"\x1b[19~", ext(66)},
      {"\x1b[20~", ext(67)},
      {"\x1b[[B", ext(60)},
      {"\x1b[[C", ext(61)},
      {"\x1b[[D", ext(62)},
      {"\x1b[2^", ext(146)},  // rxvt marks
      {"\x1b[2@", ext(146)},
      {"\x1b[3$", ext(83)},  // rxvt Shift+Delete deletes as Delete does
      {"\x1b[5$", ext(73)},
      {"\x1b[1;16A", ext(152)},  // every modifier at once counts as Alt
      // Alt with the first and the last key of each row of the main block.
      {"\x1b"
       "1",
       ext(120)},
      {"\x1b=", ext(131)},
      {"\x1bq", ext(16)},
      {"\x1b]", ext(27)},
      {"\x1b`", ext(41)},
      {"\x1b\\", ext(43)},
      {"\x1b/", ext(53)},
      {"\x1b\x7f", ext(14)},
      {"\x1b\r", ext(28)},
  };
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(describe(decodeAtOnce(c.bytes)), describe({c.key})) << c.bytes.substr(1);
  }
}

// The VT100's keypad in application mode: ESC O and a final byte for each key.
TEST(KeyDecoderTest, EveryKeyOfTheApplicationKeypadTypesItsCharacter) {
  const std::string finals = "pqrstuvwxyjklmnoXM";
  const std::string typed = "0123456789*+,-./=\r";
  for (std::size_t key = 0; key < finals.size(); ++key) {
    const std::string bytes = std::string("\x1bO") + finals[key];
    EXPECT_EQ(describe(decodeAtOnce(bytes)), describe({ch(static_cast<std::uint8_t>(typed[key]))}))
        << bytes.substr(1);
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

// The front key with the count of its bytes, which the key queues of the Windows console and
// the page use to tell where a key ends.
TEST(KeyDecoderTest, TheFrontKeyTakesItsOwnBytesAndNoMore) {
  const struct {
    std::string bytes;
    bool complete;
    std::optional<Key> key;
    std::size_t length;
  } cases[] = {
      {"\x1b", true, ch(27), 1},
      {"\x1b", false, std::nullopt, 0},
      {"\x1b[", true, ext(26), 2},  // Alt+[
      {"\x1b[", false, std::nullopt, 0},
      {"\x1b[A", false, ext(ScanCode::Up), 3},
      {"\x1b[Ab", true, ext(ScanCode::Up), 3},
      {"\x1bx", false, ext(45), 2},  // Alt+X
      {"\x1b\x01", true, ch(27), 1},
      {"\x1b[1;5", true, kNone, 5},
      {"a\x1b", true, ch('a'), 1},
      {"\xc5\xa1", false, ch(123), 2},  // the character set's š
      {"\xc5", false, std::nullopt, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.bytes.substr(test.bytes[0] == '\x1b' ? 1 : 0) +
                 (test.complete ? ", complete" : ", more to come"));
    const std::optional<DecodedKey> decoded = decodeFront(test.bytes, test.complete, false);
    ASSERT_EQ(decoded.has_value(), test.key.has_value());
    if (!decoded) continue;
    EXPECT_EQ(describe({decoded->key}), describe({*test.key}));
    EXPECT_EQ(decoded->length, test.length);
  }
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
  const std::vector<std::pair<std::string, std::vector<Key>>> cases = {
      {"\x1b[99~7", {kNone, ch('7')}},
      {"\x1b[?1;2c7", {kNone, ch('7')}},  // a terminal's report
      {"\x1b[?~7", {kNone, ch('7')}},     // parameter bytes that are not digits
      {"\x1b[1:~7", {kNone, ch('7')}},
      {"\x1b[1;99D7", {kNone, ch('7')}},  // modifier out of range
      {"\x1b[1;0D7", {kNone, ch('7')}},
      {"\x1b[1;17D7", {kNone, ch('7')}},
      {"\x1b[1 q7", {kNone, ch('7')}},  // intermediate byte
      {"\x1b[1\x03", {kNone, ch(3)}},   // Ctrl+C still gets through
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
