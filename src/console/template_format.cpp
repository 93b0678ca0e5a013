#include "console/template_format.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

namespace zemparoline::console {

namespace {

// A stored single is read as a double would hold it: 16 significant digits.
constexpr std::size_t kStoredSignificantDigits = 16;
// Up to this many missing positions the value is still written out in full behind "%".
constexpr std::size_t kMaxFullOverflow = 4;

enum class ValueKind { Finite, Infinite, NotANumber };

// A value as an exact decimal: value = coefficient * 10^exponent, with the sign apart.
struct ExactDecimal {
  ValueKind kind = ValueKind::Finite;
  bool negative = false;
  std::string coefficient = "0";  // decimal digits, most significant first, no leading zeros
  std::ptrdiff_t exponent = 0;
};

struct Field {
  std::size_t integerPositions = 0;
  bool hasPoint = false;
  std::size_t decimals = 0;
};

struct ParsedField {
  Field field;
  std::size_t length = 0;  // characters of the template that the field takes
};

// The magnitude rounded to a field's decimals, split at the point.
struct FixedDigits {
  std::string integerDigits;  // empty when the magnitude is below 1
  std::string fractionDigits;
};

void incrementDigits(std::string& digits) {
  auto position = digits.size();
  while (position > 0) {
    --position;
    if (digits[position] != '9') {
      ++digits[position];
      return;
    }
    digits[position] = '0';
  }
  digits.insert(digits.begin(), '1');
}

void multiplyDigits(std::string& digits, unsigned factor) {
  unsigned carry = 0;
  for (auto position = digits.size(); position > 0; --position) {
    const unsigned product = static_cast<unsigned>(digits[position - 1] - '0') * factor + carry;
    digits[position - 1] = static_cast<char>('0' + product % 10U);
    carry = product / 10U;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10U));
    carry /= 10U;
  }
}

std::string withoutLeadingZeros(std::string digits) {
  const auto firstSignificant = digits.find_first_not_of('0');
  digits.erase(0, std::min(firstSignificant, digits.size()));
  return digits;
}

// Rounds half away from zero to at most `significant` digits; a carry keeps the digit count.
ExactDecimal roundedToSignificant(ExactDecimal value, std::size_t significant) {
  std::string& digits = value.coefficient;
  if (digits.size() <= significant) {
    return value;
  }
  const bool roundUp = digits[significant] >= '5';
  value.exponent += static_cast<std::ptrdiff_t>(digits.size() - significant);
  digits.resize(significant);
  if (roundUp) {
    incrementDigits(digits);
    if (digits.size() > significant) {
      digits.pop_back();
      ++value.exponent;
    }
  }
  return value;
}

ExactDecimal decimalFromInteger(std::int16_t value) {
  const std::int32_t wide = value;
  ExactDecimal decimal;
  decimal.negative = wide < 0;
  decimal.coefficient = std::to_string(wide < 0 ? -wide : wide);
  return decimal;
}

// A finite single is m * 2^e, so its decimal expansion ends; it is built digit by digit.
ExactDecimal exactDecimalOf(float value) {
  constexpr std::uint32_t kFractionMask = (1U << 23) - 1U;
  constexpr std::uint32_t kImplicitBit = 1U << 23;
  constexpr int kExponentBias = 127 + 23;

  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto biasedExponent = static_cast<int>((bits >> 23) & 0xFFU);
  const std::uint32_t fraction = bits & kFractionMask;
  const bool isSubnormal = biasedExponent == 0;
  const std::uint32_t mantissa = isSubnormal ? fraction : (fraction | kImplicitBit);
  const int binaryExponent = (isSubnormal ? 1 : biasedExponent) - kExponentBias;

  ExactDecimal decimal;
  decimal.negative = value < 0.0F;
  if (mantissa == 0) {
    return decimal;
  }
  decimal.coefficient = std::to_string(mantissa);
  if (binaryExponent >= 0) {
    for (int step = 0; step < binaryExponent; ++step) {
      multiplyDigits(decimal.coefficient, 2U);
    }
  } else {
    // m * 2^-k = m * 5^k * 10^-k
    for (int step = 0; step < -binaryExponent; ++step) {
      multiplyDigits(decimal.coefficient, 5U);
    }
    decimal.exponent = binaryExponent;
  }
  return decimal;
}

ExactDecimal decimalFromFloat(float value) {
  ExactDecimal decimal;
  if (std::isnan(value)) {
    decimal.kind = ValueKind::NotANumber;
    return decimal;
  }
  if (std::isinf(value)) {
    decimal.kind = ValueKind::Infinite;
    decimal.negative = value < 0.0F;
    return decimal;
  }
  return roundedToSignificant(exactDecimalOf(value), kStoredSignificantDigits);
}

// The magnitude times 10^decimals, rounded half away from zero to an integer.
std::string scaledAndRounded(const ExactDecimal& value, std::size_t decimals) {
  const std::ptrdiff_t shift = value.exponent + static_cast<std::ptrdiff_t>(decimals);
  const std::string& digits = value.coefficient;
  if (shift >= 0) {
    return digits + std::string(static_cast<std::size_t>(shift), '0');
  }
  const auto dropped = static_cast<std::size_t>(-shift);
  if (dropped > digits.size()) {
    return "0";  // the first dropped digit is a leading zero
  }
  const std::size_t kept = digits.size() - dropped;
  std::string rounded = digits.substr(0, kept);
  if (digits[kept] >= '5') {
    incrementDigits(rounded);
  }
  return rounded.empty() ? "0" : rounded;
}

FixedDigits fixedDigitsOf(const ExactDecimal& value, std::size_t decimals) {
  std::string scaled = scaledAndRounded(value, decimals);
  if (scaled.size() <= decimals) {
    scaled.insert(0, decimals + 1 - scaled.size(), '0');
  }
  const std::size_t integerLength = scaled.size() - decimals;
  return {withoutLeadingZeros(scaled.substr(0, integerLength)), scaled.substr(integerLength)};
}

std::string_view signText(bool negative) {
  return negative ? "-" : "";
}

// Built by appending: gcc 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
std::string behindPercent(std::string_view first, std::string_view second) {
  std::string text(1, '%');
  text += first;
  text += second;
  return text;
}

std::string fixedForm(const ExactDecimal& value, const FixedDigits& digits, Field field) {
  std::string integerPart = digits.integerDigits;
  const std::size_t signWidth = value.negative ? 1 : 0;
  std::string text;
  if (integerPart.size() + signWidth <= field.integerPositions) {
    if (integerPart.empty() && signWidth < field.integerPositions) {
      integerPart.assign(1, '0');
    }
    text.assign(field.integerPositions - integerPart.size() - signWidth, ' ');
    text += signText(value.negative);
    text += integerPart;
  } else {
    text = behindPercent(signText(value.negative), integerPart);
  }
  if (field.hasPoint) {
    text += '.';
    text += digits.fractionDigits;
  }
  return text;
}

// One digit, the point and the rest of the field's digit budget, then a signed exponent of at
// least two digits: -32768 in a one-digit field is "-3E+04".
std::string exponentialForm(const ExactDecimal& value, std::size_t significant) {
  const ExactDecimal rounded = roundedToSignificant(value, significant);
  std::string digits = rounded.coefficient;
  const std::ptrdiff_t decimalExponent =
      static_cast<std::ptrdiff_t>(digits.size()) - 1 + rounded.exponent;
  digits.resize(significant, '0');

  std::string text(signText(value.negative));
  text += digits.front();
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1);
  }
  text += decimalExponent < 0 ? "E-" : "E+";
  const std::string exponentDigits =
      std::to_string(decimalExponent < 0 ? -decimalExponent : decimalExponent);
  if (exponentDigits.size() < 2) {
    text += '0';
  }
  text += exponentDigits;
  return behindPercent(text, {});
}

std::string nonFiniteForm(const ExactDecimal& value) {
  if (value.kind == ValueKind::NotANumber) {
    return "%NaN";
  }
  return behindPercent(signText(value.negative), "Inf");
}

std::string formatField(const ExactDecimal& value, Field field) {
  if (value.kind != ValueKind::Finite) {
    return nonFiniteForm(value);
  }
  const FixedDigits digits = fixedDigitsOf(value, field.decimals);
  const std::size_t widthNeeded = digits.integerDigits.size() + (value.negative ? 1 : 0);
  if (widthNeeded > field.integerPositions + kMaxFullOverflow) {
    return exponentialForm(value, field.integerPositions + field.decimals);
  }
  return fixedForm(value, digits, field);
}

std::size_t countLeading(std::string_view text, char wanted) {
  const auto end = text.find_first_not_of(wanted);
  return end == std::string_view::npos ? text.size() : end;
}

// `text` starts at the field's first '#'.
ParsedField parseField(std::string_view text) {
  ParsedField parsed;
  parsed.field.integerPositions = countLeading(text, '#');
  parsed.length = parsed.field.integerPositions;
  if (parsed.length < text.size() && text[parsed.length] == '.') {
    parsed.field.hasPoint = true;
    parsed.field.decimals = countLeading(text.substr(parsed.length + 1), '#');
    parsed.length += 1 + parsed.field.decimals;
  }
  return parsed;
}

// Writes literal text and fields in turn; the output stops at the first field left without
// a value.
std::string formatDecimals(std::string_view pattern, std::span<const ExactDecimal> values) {
  std::string text;
  std::size_t position = 0;
  for (const ExactDecimal& value : values) {
    const std::size_t fieldStart = pattern.find('#', position);
    if (fieldStart == std::string_view::npos) {
      break;
    }
    text.append(pattern.substr(position, fieldStart - position));
    const ParsedField parsed = parseField(pattern.substr(fieldStart));
    text += formatField(value, parsed.field);
    position = fieldStart + parsed.length;
  }
  const std::size_t nextField = pattern.find('#', position);
  const std::size_t literalEnd = nextField == std::string_view::npos ? pattern.size() : nextField;
  text.append(pattern.substr(position, literalEnd - position));
  return text;
}

}  // namespace

std::string formatTemplate(std::string_view pattern, std::span<const std::int16_t> values) {
  std::vector<ExactDecimal> decimals;
  decimals.reserve(values.size());
  std::transform(values.begin(), values.end(), std::back_inserter(decimals), decimalFromInteger);
  return formatDecimals(pattern, decimals);
}

std::string formatTemplate(std::string_view pattern, float value) {
  const ExactDecimal decimal = decimalFromFloat(value);
  return formatDecimals(pattern, std::span(&decimal, 1));
}

}  // namespace zemparoline::console
