// Numbers as text: the shortest form reads back to the same bits and looks as std::to_chars
// prints it, in the build's own standard library and in the portable form the web build uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/BitCast.h"
#include "engine/core/FloatText.h"

namespace fc {
namespace {

template <class T>
T ReadAll(const std::string& text) {
  T value{};
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(ec, std::errc()) << text;
  EXPECT_EQ(end, text.data() + text.size()) << text;
  return value;
}

TEST(FloatText, PrintsAsToCharsDoes) {
  struct Case {
    float value;
    const char* shortest;
    const char* fixed;
  };
  const Case cases[] = {
      {50.0f, "50", "50"},  // not "5e+01"
      {0.1f, "0.1", "0.1"},
      {-2.5f, "-2.5", "-2.5"},
      {0.0f, "0", "0"},
      {-0.0f, "-0", "-0"},
      {1e-4f, "1e-04", "0.0001"},  // the shorter form wins
      {1e-5f, "1e-05", "0.00001"},
      {1e22f, "1e+22", "9999999778196308361216"},  // fixed: the exact whole number
      {123456790528.0f, "123456790528", "123456790528"},  // a tie goes to fixed
      {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
      {1.17549435e-38f, "1.1754944e-38", "0.000000000000000000000000000000000000011754944"},
      {1e-45f, "1e-45", "0.000000000000000000000000000000000000000000001"},
      {16777216.0f, "16777216", "16777216"},
      {0.3f, "0.3", "0.3"},
      {std::numeric_limits<float>::infinity(), "inf", "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.shortest) << c.shortest;
    EXPECT_EQ(FixedText(c.value), c.fixed) << c.shortest;
    EXPECT_EQ(portable::ShortestText(c.value, false), c.shortest);
    EXPECT_EQ(portable::ShortestText(c.value, true), c.fixed);
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1e300), "1e+300");
  EXPECT_EQ(ShortestText(5e-324), "5e-324");
}

// Random bit patterns of every exponent: the text reads back to the same bits in both forms,
// and where the standard library prints floats, the portable form prints exactly what it does.
TEST(FloatText, RandomBitsReadBackAndMatchTheNativeText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; i++) {
    const float f = BitCast<float>(static_cast<uint32_t>(random()));
    const double d = BitCast<double>(static_cast<uint64_t>(random()));
    if (std::isnan(f) || std::isnan(d)) continue;
    ASSERT_EQ(BitCast<uint32_t>(ReadAll<float>(ShortestText(f))), BitCast<uint32_t>(f)) << ShortestText(f);
    ASSERT_EQ(BitCast<uint64_t>(ReadAll<double>(ShortestText(d))), BitCast<uint64_t>(d)) << ShortestText(d);
    ASSERT_EQ(BitCast<uint32_t>(ReadAll<float>(FixedText(f))), BitCast<uint32_t>(f)) << FixedText(f);
    float back = 0;
    const std::string text = portable::ShortestText(f, false);
    portable::FromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(f)) << text;
#if defined(__cpp_lib_to_chars)
    char native[400];
    ASSERT_EQ(text, std::string(native, std::to_chars(native, native + sizeof native, f).ptr));
    ASSERT_EQ(portable::ShortestText(f, true),
              std::string(native, std::to_chars(native, native + sizeof native, f, std::chars_format::fixed).ptr));
    ASSERT_EQ(portable::ShortestText(d, false), std::string(native, std::to_chars(native, native + sizeof native, d).ptr));
#endif
  }
}

// Reading stops where from_chars stops and fails where it fails.
TEST(FloatText, ReadsWhatFromCharsReads) {
  struct Case {
    const char* text;
    size_t used;  // characters read
    std::errc error;
    float value;
  };
  const Case cases[] = {
      {"2.5", 3, std::errc(), 2.5f},        {"-0.125e1", 8, std::errc(), -1.25f},
      {"1e", 1, std::errc(), 1.0f},         {"1.", 2, std::errc(), 1.0f},
      {".5", 2, std::errc(), 0.5f},         {"7x", 1, std::errc(), 7.0f},
      {"0x10", 1, std::errc(), 0.0f},       {"1e+2", 4, std::errc(), 100.0f},
      {"inf", 3, std::errc(), INFINITY},    {"-Infinity", 9, std::errc(), -INFINITY},
      {"", 0, std::errc::invalid_argument, 0}, {"-", 0, std::errc::invalid_argument, 0},
      {"+1", 0, std::errc::invalid_argument, 0}, {" 1", 0, std::errc::invalid_argument, 0},
      {".", 0, std::errc::invalid_argument, 0},  {"1e40", 4, std::errc::result_out_of_range, 0},
  };
  for (const Case& c : cases) {
    const char* end = c.text + std::strlen(c.text);
    float mine = 0, theirs = 0;
    auto a = FromChars(c.text, end, mine);
    auto b = portable::FromChars(c.text, end, theirs);
    EXPECT_EQ(a.ptr - c.text, static_cast<long>(c.used)) << c.text;
    EXPECT_EQ(a.ec, c.error) << c.text;
    EXPECT_EQ(b.ptr - c.text, static_cast<long>(c.used)) << c.text;
    EXPECT_EQ(b.ec, c.error) << c.text;
    if (c.error == std::errc()) {
      EXPECT_EQ(mine, c.value) << c.text;
      EXPECT_EQ(theirs, c.value) << c.text;
    }
  }
  float nan = 0;
  const char* text = "nan";
  EXPECT_EQ(portable::FromChars(text, text + 3, nan).ec, std::errc());
  EXPECT_TRUE(std::isnan(nan));
}

}  // namespace
}  // namespace fc
