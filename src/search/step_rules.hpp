#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zemparoline::search {

// The candidate steps of a pair (a at the lower position, b at the higher), in the order in
// which they are always tried.
enum class StepKind : std::uint8_t {
  Sum,
  Product,
  Difference,
  ReversedDifference,
  Quotient,
  ReversedQuotient,
};
inline constexpr int kStepKinds = 6;

// A reversed step takes b first, and is printed that way.
[[nodiscard]] constexpr bool isReversed(StepKind kind) {
  return kind == StepKind::ReversedDifference || kind == StepKind::ReversedQuotient;
}

[[nodiscard]] constexpr std::string_view operatorText(StepKind kind) {
  switch (kind) {
    case StepKind::Sum:
      return "+";
    case StepKind::Product:
      return "*";
    case StepKind::Difference:
    case StepKind::ReversedDifference:
      return "-";
    case StepKind::Quotient:
    case StepKind::ReversedQuotient:
      return "/";
  }
  return "?";
}

// 16-bit two's complement: sums, products and differences wrap modulo 65536. The int
// arithmetic cannot overflow for 16-bit operands, and the conversion through uint16 is
// well defined.
struct NarrowArithmetic {
  using Value = std::int16_t;

  static constexpr Value wrap(int value) {
    return static_cast<Value>(static_cast<std::uint16_t>(value));
  }
  static constexpr Value sum(Value a, Value b) { return wrap(a + b); }
  static constexpr Value product(Value a, Value b) { return wrap(a * b); }
  static constexpr Value difference(Value a, Value b) { return wrap(a - b); }
};

// 32-bit two's complement. Nothing wraps for an accepted puzzle (every result lies between 1
// and 10^6); the unsigned arithmetic keeps it defined all the same.
struct WideArithmetic {
  using Value = std::int32_t;

  static constexpr Value wrap(std::uint32_t value) { return static_cast<Value>(value); }
  static constexpr Value sum(Value a, Value b) { return wrap(unsignedOf(a) + unsignedOf(b)); }
  static constexpr Value product(Value a, Value b) { return wrap(unsignedOf(a) * unsignedOf(b)); }
  static constexpr Value difference(Value a, Value b) {
    return wrap(unsignedOf(a) - unsignedOf(b));
  }

 private:
  static constexpr std::uint32_t unsignedOf(Value value) {
    return static_cast<std::uint32_t>(value);
  }
};

// The quotient when divisor is at least 2 and divides dividend exactly (signed remainder,
// truncating toward zero). The remainder is taken only after the divisor test, so there is
// no division by zero; the quotient is then exact.
template <typename Value>
[[nodiscard]] constexpr bool exactQuotient(Value dividend, Value divisor, Value& quotient) {
  if (divisor <= 1) return false;
  // A positive dividend below the divisor is its own remainder: no division needed.
  if (dividend > 0 && dividend < divisor) return false;
  if (dividend % divisor != 0) return false;
  quotient = static_cast<Value>(dividend / divisor);
  return true;
}

// Applies the admission test of Kind to the pair (a, b) and, when it passes, sets result.
template <StepKind Kind, typename Arithmetic>
[[nodiscard]] constexpr bool tryStep(typename Arithmetic::Value a, typename Arithmetic::Value b,
                                     typename Arithmetic::Value& result) {
  using Value = typename Arithmetic::Value;
  if constexpr (Kind == StepKind::Sum) {
    result = Arithmetic::sum(a, b);
    return true;
  } else if constexpr (Kind == StepKind::Product) {
    if (a <= 1 || b <= 1) return false;
    result = Arithmetic::product(a, b);
    return true;
  } else if constexpr (Kind == StepKind::Difference || Kind == StepKind::ReversedDifference) {
    const Value difference =
        Kind == StepKind::Difference ? Arithmetic::difference(a, b) : Arithmetic::difference(b, a);
    if (difference <= 0) return false;
    result = difference;
    return true;
  } else if constexpr (Kind == StepKind::Quotient) {
    return exactQuotient<Value>(a, b, result);
  } else {
    return exactQuotient<Value>(b, a, result);
  }
}

// The same rules for a kind known only at run time; outside the search loop.
template <typename Arithmetic>
[[nodiscard]] constexpr std::optional<typename Arithmetic::Value> stepResult(
    StepKind kind, typename Arithmetic::Value a, typename Arithmetic::Value b) {
  typename Arithmetic::Value result{};
  bool admitted = false;
  switch (kind) {
    case StepKind::Sum:
      admitted = tryStep<StepKind::Sum, Arithmetic>(a, b, result);
      break;
    case StepKind::Product:
      admitted = tryStep<StepKind::Product, Arithmetic>(a, b, result);
      break;
    case StepKind::Difference:
      admitted = tryStep<StepKind::Difference, Arithmetic>(a, b, result);
      break;
    case StepKind::ReversedDifference:
      admitted = tryStep<StepKind::ReversedDifference, Arithmetic>(a, b, result);
      break;
    case StepKind::Quotient:
      admitted = tryStep<StepKind::Quotient, Arithmetic>(a, b, result);
      break;
    case StepKind::ReversedQuotient:
      admitted = tryStep<StepKind::ReversedQuotient, Arithmetic>(a, b, result);
      break;
  }
  if (!admitted) return std::nullopt;
  return result;
}

}  // namespace zemparoline::search
