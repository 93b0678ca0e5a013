#include "console/number_reading.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

// libc++ 14 (the wasm32 build among others) has no floating-point std::from_chars; strtod reads
// the same texts there. A build can ask for strtod, so that the host tests cover it too.
#if defined(__cpp_lib_to_chars) && !defined(ZEMPAROLINE_DECIMALS_BY_STRTOD)
#define ZEMPAROLINE_DECIMALS_BY_FROM_CHARS 1
#endif

namespace zemparoline::console {

namespace {

// More significant digits than any double needs to be rounded correctly (767); the digits
// beyond are summed up in one sticky digit.
constexpr std::size_t kKeptDigits = 800;

// Digit counts and exponents saturate here; far beyond any value a double can hold, far below
// anything that could overflow when two of them are added.
constexpr std::int64_t kCountLimit = 1'000'000'000'000'000;

// A decimal scale beyond this is overflow or underflow whatever the digits are.
constexpr std::int64_t kScaleLimit = 100'000;

constexpr std::uint64_t kMaxRadixValue = 0xFFFF'FFFF;

enum class TypeMark { Single, Double, Int16, Int32 };

struct TypeMarkEntry {
  char character;
  TypeMark mark;
};

constexpr std::array kTypeMarks{
    TypeMarkEntry{'!', TypeMark::Single},
    TypeMarkEntry{'#', TypeMark::Double},
    TypeMarkEntry{'%', TypeMark::Int16},
    TypeMarkEntry{'&', TypeMark::Int32},
};

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
constexpr bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isSign(char c) {
  return c == '+' || c == '-';
}
constexpr bool isExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

constexpr std::optional<unsigned> digitValue(char c, unsigned radix) {
  unsigned value = radix;
  if (isDecimalDigit(c)) {
    value = static_cast<unsigned>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A') + 10U;
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a') + 10U;
  }
  return value < radix ? std::optional<unsigned>{value} : std::nullopt;
}

void stepCount(std::int64_t& count, std::int64_t step) {
  count = std::clamp(count + step, -kCountLimit, kCountLimit);
}

// A walk through the text that can look past blanks, since a decimal number may hold them.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  std::size_t position() const { return position_; }
  bool atEnd() const { return position_ >= text_.size(); }
  char current() const { return text_[position_]; }
  bool startsWith(char c) const { return !atEnd() && current() == c; }
  void advance(std::size_t count = 1) { position_ += count; }

  void skipBlanks() {
    while (!atEnd() && isBlank(current())) {
      advance();
    }
  }

  std::optional<char> peekAt(std::size_t offset) const {
    const std::size_t at = position_ + offset;
    return at < text_.size() ? std::optional<char>{text_[at]} : std::nullopt;
  }

  // The next character that is not a blank, without taking the blanks.
  std::optional<char> peekPastBlanks() const {
    std::size_t at = position_;
    while (at < text_.size() && isBlank(text_[at])) {
      ++at;
    }
    return at < text_.size() ? std::optional<char>{text_[at]} : std::nullopt;
  }

  // Takes the blanks and the next character when it passes the test.
  template <typename Test>
  std::optional<char> takePastBlanks(Test test) {
    const std::optional<char> next = peekPastBlanks();
    if (!next || !test(*next)) {
      return std::nullopt;
    }
    skipBlanks();
    advance();
    return next;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

struct Conversion {
  std::optional<double> value;
  bool outOfRange = false;
};

// The double nearest to a text of decimal digits and an exponent ("123e-2"), correctly
// rounded; out of range where the nearest is infinite or, for non-zero digits, zero.
Conversion convertDecimal(const std::string& text) {
#ifdef ZEMPAROLINE_DECIMALS_BY_FROM_CHARS
  double result = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error == std::errc::result_out_of_range) return {std::nullopt, true};
  if (error != std::errc{}) return {};
  return {result};
#else
  // The text has no decimal point, so the locale has no say.
  char* end = nullptr;
  errno = 0;
  const double result = std::strtod(text.c_str(), &end);
  const bool tooSmall = errno == ERANGE && result == 0.0;
  if (std::isinf(result) || tooSmall) return {std::nullopt, true};
  if (end != text.c_str() + text.size()) return {};
  return {result};
#endif
}

// The digits of a decimal number as 0.ddd times ten to the scale.
class DecimalDigits {
 public:
  void addDigit(char digit, bool afterPoint) {
    if (significant_.empty() && digit == '0') {
      if (afterPoint) {
        stepCount(scale_, -1);
      }
      return;
    }
    if (!afterPoint) {
      stepCount(scale_, 1);
    }
    if (significant_.size() < kKeptDigits) {
      significant_ += digit;
    } else if (digit != '0') {
      droppedNonZero_ = true;
    }
  }

  void addExponent(std::int64_t exponent) { stepCount(scale_, exponent); }

  std::optional<double> value() const {
    if (significant_.empty()) {
      return 0.0;
    }
    const std::int64_t scale = std::clamp(scale_, -kScaleLimit, kScaleLimit);
    // The digits as a whole number and a power of ten: no decimal point, which a locale could
    // change.
    std::string plain = significant_;
    if (droppedNonZero_) {
      plain += '1';
    }
    const auto digitCount = static_cast<std::int64_t>(plain.size());
    plain += 'e';
    plain += std::to_string(scale - digitCount);

    const Conversion converted = convertDecimal(plain);
    if (converted.outOfRange) {
      // The digits are not all zero, so a positive scale overflowed and any other underflowed.
      return scale > 0 ? std::nullopt : std::optional<double>{0.0};
    }
    return converted.value;
  }

 private:
  std::string significant_;
  bool droppedNonZero_ = false;
  std::int64_t scale_ = 0;
};

struct Reading {
  std::optional<double> value;
  std::size_t end;  // just after the last character of the number
};

double negatedUnlessZero(double value) {
  return value == 0.0 ? 0.0 : -value;
}

// Digits after an exponent letter, saturated; nullopt when there are none.
std::optional<std::int64_t> readExponentDigits(TextCursor& cursor) {
  std::optional<std::int64_t> exponent;
  while (const std::optional<char> digit = cursor.takePastBlanks(isDecimalDigit)) {
    const std::int64_t soFar = exponent.value_or(0);
    exponent = std::min(soFar * 10 + (*digit - '0'), kCountLimit);
  }
  return exponent;
}

void readExponent(TextCursor& cursor, DecimalDigits& digits) {
  if (!cursor.takePastBlanks(isExponentLetter)) {
    return;
  }
  const std::optional<char> sign = cursor.takePastBlanks(isSign);
  if (const std::optional<std::int64_t> exponent = readExponentDigits(cursor)) {
    digits.addExponent(sign == '-' ? -*exponent : *exponent);
  }
}

Reading readDecimal(TextCursor& cursor) {
  const bool negative = cursor.startsWith('-');
  if (negative || cursor.startsWith('+')) {
    cursor.advance();
  }
  DecimalDigits digits;
  bool sawDigit = false;
  bool afterPoint = false;
  while (const std::optional<char> next = cursor.peekPastBlanks()) {
    if (isDecimalDigit(*next)) {
      digits.addDigit(*next, afterPoint);
      sawDigit = true;
    } else if (*next == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
    cursor.skipBlanks();
    cursor.advance();
  }
  if (!sawDigit) {
    return {0.0, cursor.position()};
  }
  readExponent(cursor, digits);
  const std::optional<double> magnitude = digits.value();
  if (!magnitude || !negative) {
    return {magnitude, cursor.position()};
  }
  return {negatedUnlessZero(*magnitude), cursor.position()};
}

// 16 bits or fewer are a signed 16-bit value, up to 32 bits a signed 32-bit value.
double signedRadixValue(std::uint64_t value) {
  const auto whole = static_cast<std::int64_t>(value);
  if (value <= 0xFFFF) {
    return static_cast<double>(value >= 0x8000 ? whole - 0x1'0000 : whole);
  }
  return static_cast<double>(value >= 0x8000'0000 ? whole - 0x1'0000'0000 : whole);
}

struct RadixPrefix {
  unsigned radix;
  std::size_t length;  // the ampersand included
};

// After the ampersand: H for hexadecimal, O or straight away an octal digit for octal.
std::optional<RadixPrefix> radixPrefix(const TextCursor& cursor) {
  const std::optional<char> next = cursor.peekAt(1);
  if (!next) {
    return std::nullopt;
  }
  switch (*next) {
    case 'H':
    case 'h':
      return RadixPrefix{16U, 2};
    case 'O':
    case 'o':
      return RadixPrefix{8U, 2};
    default:
      break;
  }
  if (digitValue(*next, 8U)) {
    return RadixPrefix{8U, 1};
  }
  return std::nullopt;
}

Reading readRadix(TextCursor& cursor) {
  const std::optional<RadixPrefix> prefix = radixPrefix(cursor);
  if (!prefix) {
    return {0.0, cursor.position()};
  }
  const unsigned radix = prefix->radix;
  cursor.advance(prefix->length);
  std::uint64_t value = 0;
  bool tooWide = false;
  while (!cursor.atEnd()) {
    const std::optional<unsigned> digit = digitValue(cursor.current(), radix);
    if (!digit) {
      break;
    }
    cursor.advance();
    // Once too wide the value stays put; the remaining digits are still part of the number.
    if (!tooWide) {
      value = value * radix + *digit;
      tooWide = value > kMaxRadixValue;
    }
  }
  if (tooWide) {
    return {std::nullopt, cursor.position()};
  }
  return {signedRadixValue(value), cursor.position()};
}

std::optional<TypeMark> typeMarkAt(std::string_view text, std::size_t position) {
  if (position >= text.size()) {
    return std::nullopt;
  }
  const auto* entry = std::find_if(kTypeMarks.begin(), kTypeMarks.end(),
                                   [&](const auto& e) { return e.character == text[position]; });
  return entry != kTypeMarks.end() ? std::optional<TypeMark>{entry->mark} : std::nullopt;
}

bool isWholeWithin(double value, double lowest, double highest) {
  return std::trunc(value) == value && value >= lowest && value <= highest;
}

bool suitsTypeMark(double value, TypeMark mark) {
  switch (mark) {
    case TypeMark::Single:
    case TypeMark::Double:
      return true;
    case TypeMark::Int16:
      return isWholeWithin(value, -32768.0, 32767.0);
    case TypeMark::Int32:
      return isWholeWithin(value, -2147483648.0, 2147483647.0);
  }
  return false;
}

// Halves go to the even neighbour. Built from exact steps only, so the floating-point rounding
// mode has no say.
double roundHalfEven(double value) {
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52: from here on there is no fraction
  if (!std::isfinite(value) || std::fabs(value) >= kAllWhole) {
    return value;
  }
  const double truncated = std::trunc(value);
  const double fraction = std::fabs(value - truncated);
  const double awayFromZero = truncated + std::copysign(1.0, value);
  if (fraction > 0.5) {
    return awayFromZero;
  }
  if (fraction == 0.5 && std::fmod(truncated, 2.0) != 0.0) {
    return awayFromZero;
  }
  return truncated;
}

template <typename Integer>
std::optional<Integer> roundToInteger(double value) {
  const double rounded = roundHalfEven(value);
  constexpr auto lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  constexpr auto highest = static_cast<double>(std::numeric_limits<Integer>::max());
  // Written so that NaN fails the test as well.
  if (!(rounded >= lowest && rounded <= highest)) {
    return std::nullopt;
  }
  return static_cast<Integer>(rounded);
}

}  // namespace

std::optional<double> numberValue(std::string_view text) {
  TextCursor cursor(text);
  cursor.skipBlanks();
  const Reading reading = cursor.startsWith('&') ? readRadix(cursor) : readDecimal(cursor);
  if (!reading.value) {
    return std::nullopt;
  }
  const std::optional<TypeMark> mark = typeMarkAt(text, reading.end);
  if (mark && !suitsTypeMark(*reading.value, *mark)) {
    return std::nullopt;
  }
  return reading.value;
}

double wholePart(double value) {
  const double truncated = std::trunc(value);
  // No negative zero: -0.5 gives plain 0.
  return truncated == 0.0 ? 0.0 : truncated;
}

std::optional<std::int16_t> roundToInt16(double value) {
  return roundToInteger<std::int16_t>(value);
}

std::optional<std::int32_t> roundToInt32(double value) {
  return roundToInteger<std::int32_t>(value);
}

}  // namespace zemparoline::console
