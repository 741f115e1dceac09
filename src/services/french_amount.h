#pragma once
// Numbers as French users type them into a form: a comma or a point as the
// decimal mark, spaces (ordinary, no-break or narrow no-break) between
// groups of three digits. Every form that reads a price, a cost, a stock or
// a duration reads it here, so that "12,5" is 12.5 on every screen.

#include <QString>

#include <cstdint>

namespace french_amount {

enum class Problem {
  None,
  Empty,       // nothing but blanks
  NotANumber,  // not an amount, or more decimals than the field takes
  Ambiguous,   // "1.200": a point followed by exactly three digits
  Negative,    // a minus sign
  TooLarge,    // above the field's maximum
};

// 2^53: every whole number up to it comes back unchanged from a double.
inline constexpr int64_t kLargestExactWhole = int64_t(1) << 53;

struct Rules {
  // Digits allowed after the decimal mark; -1 for any, 0 for whole numbers.
  int maxDecimals = -1;
  // Whole numbers above it are refused (TooLarge).
  int64_t maxWhole = kLargestExactWhole;
};

struct Reading {
  Problem problem = Problem::None;
  double value = 0.0;
  // The exact value of a whole number (maxDecimals 0).
  int64_t whole = 0;
  // For Ambiguous: "Montant ambigu : écrivez 1200 ou 1,2".
  QString ambiguity;
  bool ok() const { return problem == Problem::None; }
};

// Blanks around the text are ignored; a leading "+" is allowed.
Reading read(const QString& text, Rules rules = {});

// What a field keeps of a text typed key by key: its longest beginning that
// can still become an amount (a digit, then digits and group spaces, then one
// decimal mark and digits). A text that does not begin with a digit becomes
// empty. Decimals are never cut: read() refuses what is too long, so that an
// amount is never changed silently.
QString typingFilter(const QString& text);

}  // namespace french_amount
