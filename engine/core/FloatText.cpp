/*
 * Turns floats and doubles into the shortest text that reads back to the same value, and parses
 * numbers from a character range. Where the standard library defines __cpp_lib_to_chars, the work
 * goes to std::to_chars and std::from_chars. Elsewhere floating-point types go through the
 * portable namespace, which builds the same forms from snprintf, strtof and strtod. The portable
 * code is compiled in both cases and can be called directly.
 */
#include "engine/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace fc {

namespace portable {

namespace {

// The unnamed second parameter only selects the overload, so a template can parse at the precision
// of its own T.
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

// The fewest significant digits that read back to `value` (positive and finite), correctly
// rounded, and the power of ten of the first one.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  char text[64];
  // max_digits10 (9 for float, 17 for double) is enough for any value to survive the round trip,
  // so the last pass matches if no earlier one did. 0.1f stops at the first pass, with "1e-01".
  for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; precision++) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadBack(text, T{}) == value) break;
  }
  const char* e = std::strchr(text, 'e');
  digits.assign(1, text[0]);
  // With one digit "%.0e" prints no point, so there is nothing to append. 1500 gives "1.5e+03":
  // digits "15", exponent 3.
  if (text[1] == '.') digits.append(text + 2, static_cast<size_t>(e - (text + 2)));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(e + 1);
}

template <class T>
std::string Shortest(T value, bool fixedOnly) {
  // NaN, infinity and zero leave here because ShortestDigits needs a positive finite value. Zero
  // keeps its sign, as "-0".
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent + 1 >= count) {
    // A whole number: to_chars prints its exact value rather than padding the digits with zeros.
    char text[400];
    // The largest double has 309 digits before the point, so 400 characters hold any whole value.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = text;
  } else if (exponent >= 0) {
    // 12.5 has digits "125" and exponent 1: two digits go before the point.
    fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  } else {
    // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
    fixed = "0." + std::string(-exponent - 1, '0') + digits;
  }
  if (fixedOnly) return sign + fixed;
  char power[8];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  // 100000 becomes "1e+05", one character shorter than its fixed form; 10000 ties at five
  // characters and stays fixed.
  const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  // The shorter of the two; fixed on a tie.
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// Setting bit 0x20 lowers ASCII letters, so the match ignores case provided that word is in lower
// case.
bool Starts(const char* first, const char* last, const char* word) {
  for (; *word; word++, first++)
    if (first == last || (*first | 0x20) != *word) return false;
  return true;
}

// On failure value is left untouched. The returned pointer is first when no number was found, and
// the end of the number when it is out of range.
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  // As from_chars' general format: an optional minus, then digits with an optional point and
  // exponent, "inf", "infinity" or "nan"; no space, no plus, no hexadecimal.
  const char* p = first;
  if (p != last && *p == '-') p++;
  const char* body = p;
  // The number is copied piece by piece because strtof and strtod need a terminated string, which
  // the range need not be.
  std::string text(first, body);
  if (Starts(p, last, "inf") || Starts(p, last, "nan")) {
    const bool nan = Starts(p, last, "nan");
    p += 3;
    if (!nan && Starts(p, last, "inity")) p += 5;
    // A suffix such as "nan(abc)" is consumed only if its parenthesis closes; otherwise reading
    // ends right after "nan".
    if (nan && p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) q++;
      if (q != last && *q == ')') p = q + 1;
    }
    const bool negative = body != first;
    value = nan ? (negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN())
                : (negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity());
    return {p, std::errc()};
  }
  bool anyDigit = false, nonZero = false;
  auto digitsAt = [&] {
    while (p != last && *p >= '0' && *p <= '9') {
      anyDigit = true;
      if (*p != '0') nonZero = true;
      text += *p++;
    }
  };
  digitsAt();
  if (p != last && *p == '.') {
    text += *p++;
    digitsAt();
  }
  // ".5" and "5." pass, while "-" or "." alone is rejected.
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) q++;
    // The exponent counts only if a digit follows: "2em" reads as 2 and stops at the 'e'.
    if (q != last && *q >= '0' && *q <= '9') {
      text.append(p, q);
      p = q;
      while (p != last && *p >= '0' && *p <= '9') text += *p++;
    }
  }
  errno = 0;
  const T read = ReadBack(text.c_str(), T{});
  // ERANGE alone is not enough, since it may also be set for tiny values that are still
  // representable. A zero result is an underflow only if a nonzero digit was read, so "0e999"
  // stays a valid zero.
  if (errno == ERANGE && (std::isinf(read) || (read == 0 && nonZero))) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}

}  // namespace

std::string ShortestText(float value, bool fixed) { return Shortest(value, fixed); }
std::string ShortestText(double value, bool fixed) { return Shortest(value, fixed); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return Read(first, last, value); }

}  // namespace portable

#if defined(__cpp_lib_to_chars)
namespace {
template <class T>
std::string Native(T value, bool fixed) {
  // Fixed notation is requested only for floats, whose largest value has 39 digits, so the buffer
  // has ample room.
  char text[400];
  auto end = fixed ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr
                   : std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}
}  // namespace
std::string ShortestText(float value) { return Native(value, false); }
std::string ShortestText(double value) { return Native(value, false); }
std::string FixedText(float value) { return Native(value, true); }
#else
std::string ShortestText(float value) { return portable::ShortestText(value, false); }
std::string ShortestText(double value) { return portable::ShortestText(value, false); }
std::string FixedText(float value) { return portable::ShortestText(value, true); }
#endif

template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if !defined(__cpp_lib_to_chars)
  // Integers take std::from_chars in either build. The constexpr branch keeps its floating-point
  // overloads from being instantiated where the library may lack them.
  if constexpr (std::is_floating_point_v<Number>) return portable::FromChars(first, last, value);
  else
#endif
    return std::from_chars(first, last, value);
}

// The template's body is in this .cpp, so other files can link only against the types instantiated
// here; another number type needs its own line.
template std::from_chars_result FromChars(const char*, const char*, int32_t&);
template std::from_chars_result FromChars(const char*, const char*, int64_t&);
template std::from_chars_result FromChars(const char*, const char*, uint64_t&);
template std::from_chars_result FromChars(const char*, const char*, float&);
template std::from_chars_result FromChars(const char*, const char*, double&);

}  // namespace fc
