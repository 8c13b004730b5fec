// The log and the messages keep to one printable line whatever bytes a name holds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace fc {
namespace {

TEST(PrintableText, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  struct Case {
    std::string text, printable;
  };
  const Case cases[] = {
      {"plain, \"quoted\" and back\\slash", "plain, \"quoted\" and back\\slash"},
      {"two\nlines", "two\\nlines"},
      {"tab\there\r", "tab\\there\\r"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x95", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x95"},  // é € and a taxi stay
      {"\xff", "\\xff"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.printable) << c.printable;

  Log log;
  log.Write("no control \"\n\xff\"");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"no control \"\\n\\xff\""});
}

}  // namespace
}  // namespace fc
