// How every cash amount and fare is shown: the "N0" number format, a whole number (halves
// rounded away from zero) with the game's group separators, "," every three digits
// (12345 shows as 12,345; -1234.5 as -1,235).
#pragma once
#include <string>

namespace fc {

std::string FormatN0(double value);
// A price or an offer in its shortest plain decimal form, no exponent: 20 as "20", 2.5 as "2.5".
std::string PlainDecimal(float value);

}  // namespace fc
