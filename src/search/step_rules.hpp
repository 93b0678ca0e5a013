#pragma once

#include <cstdint>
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

// The quotient when divisor is at least 2 and divides dividend exactly, that is when the
// remainder of the signed division, truncating toward zero, is 0. The divisor test comes
// first, so there is no division by zero; the quotient is then exact.
template <typename Value>
[[nodiscard]] constexpr bool exactQuotient(Value dividend, Value divisor, Value& quotient) {
  if (divisor <= 1) return false;
  // A positive dividend below the divisor is its own remainder: no division needed.
  if (dividend > 0 && dividend < divisor) return false;
  if (dividend % divisor != 0) return false;
  quotient = static_cast<Value>(dividend / divisor);
  return true;
}

// exactQuotient for a dividend above a positive divisor, with cheap tests first that spare
// most divisions: a quotient between 1 and 2 is not whole, and every factor 2 of the divisor
// must be one of the dividend's.
template <typename Value>
[[nodiscard]] constexpr bool exactQuotientOfLarger(Value dividend, Value divisor, Value& quotient) {
  const auto unsignedDivisor = static_cast<std::uint32_t>(divisor);
  const std::uint32_t lowestBit = unsignedDivisor & (0U - unsignedDivisor);
  // One branch for the three tests: they are hard to predict.
  const bool mayDivide = (divisor > 1) & (dividend - divisor >= divisor) &
                         ((static_cast<std::uint32_t>(dividend) & (lowestBit - 1U)) == 0);
  if (!mayDivide) return false;
  if (dividend % divisor != 0) return false;
  quotient = static_cast<Value>(dividend / divisor);
  return true;
}

// Applies the admission test of Kind to the pair (a, b) and, when it passes, sets result. The
// rules as they stand; the search's loop takes them through forEachAdmittedStep below, the
// vector lanes through SetSearch::stepsOf and SetSearch::LastLevelAtTarget
// (search/detail/lane_search.hpp).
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

// Calls visit(kind, result) for each admitted step of the pair (a, b), in trial order, until
// visit returns true; returns whether it did. The same rules as tryStep (PairSteps.* in
// tests/search/step_rules_test.cpp holds them together), arranged for the search loop: of the two
// differences at most one is above 0, and of two different positive numbers only the larger can be
// an exact multiple of the smaller, so the choice between the forward and the reversed form is a
// selection instead of a branch that is hard to predict; equal positive numbers need no division at
// all.
template <typename Arithmetic, typename Visit>
[[nodiscard]] constexpr bool forEachAdmittedStep(typename Arithmetic::Value a,
                                                 typename Arithmetic::Value b, Visit&& visit) {
  using Value = typename Arithmetic::Value;
  if (visit(StepKind::Sum, Arithmetic::sum(a, b))) return true;
  if (a > 1 && b > 1 && visit(StepKind::Product, Arithmetic::product(a, b))) return true;

  const Value forward = Arithmetic::difference(a, b);
  const Value backward = Arithmetic::difference(b, a);
  const bool forwardAdmitted = forward > 0;
  const Value difference = forwardAdmitted ? forward : backward;
  const StepKind differenceKind =
      forwardAdmitted ? StepKind::Difference : StepKind::ReversedDifference;
  if (difference > 0 && visit(differenceKind, difference)) return true;

  Value quotient = 0;
  if (a > 0 && b > 0) {
    if (a == b) {
      // Each divides the other: both quotients are 1, unless the numbers are 1.
      return a > 1 &&
             (visit(StepKind::Quotient, Value{1}) || visit(StepKind::ReversedQuotient, Value{1}));
    }
    const bool forwardDivision = a > b;
    const Value dividend = forwardDivision ? a : b;
    const Value divisor = forwardDivision ? b : a;
    const StepKind quotientKind = forwardDivision ? StepKind::Quotient : StepKind::ReversedQuotient;
    return exactQuotientOfLarger<Value>(dividend, divisor, quotient) &&
           visit(quotientKind, quotient);
  }
  // A wrapped value: the rules as they are.
  if (tryStep<StepKind::Quotient, Arithmetic>(a, b, quotient) &&
      visit(StepKind::Quotient, quotient)) {
    return true;
  }
  return tryStep<StepKind::ReversedQuotient, Arithmetic>(a, b, quotient) &&
         visit(StepKind::ReversedQuotient, quotient);
}

}  // namespace zemparoline::search
