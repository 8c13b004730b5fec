/*
 * Turns amounts into display text without relying on the system's locale for the separators.
 */
#include "game/economy/MoneyFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/FloatText.h"

namespace fc {

std::string FormatN0(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "∞" : "-∞");
  // Rounding comes before the sign test, so -0.4 becomes a zero and shows as 0, not -0.
  double whole = std::round(value);  // halves away from zero
  char digits[400];
  int n = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(whole));
  std::string out;
  if (whole < 0) out += '-';
  for (int i = 0; i < n; i++) {
    // n - i digits are still to be written: for 12345 the comma falls at i = 2, where 3 remain,
    // giving 12,345.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string PlainDecimal(float value) { return FixedText(value); }

}  // namespace fc
