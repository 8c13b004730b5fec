// Numbers as text, the same on every standard library: the shortest text that reads back to the
// same bits, in std::to_chars' own form ("50", "0.1", "1e+22"), and reading it back. The web
// build's libc++ has no floating-point to_chars/from_chars; there the portable forms below run,
// and tests/core compares them with the native ones.
// Depends on the standard library only.
#pragma once
#include <charconv>
#include <string>
#include <system_error>

namespace fc {

std::string ShortestText(float value);
std::string ShortestText(double value);
// The same digits, never in exponent form ("0.0001", "123456788480").
std::string FixedText(float value);

// std::from_chars for the whole range of types: whole numbers and floats, as the standard reads them.
template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value);

namespace portable {
std::string ShortestText(float value, bool fixed);
std::string ShortestText(double value, bool fixed);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace fc
