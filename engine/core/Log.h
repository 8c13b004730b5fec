// The game's log: lines kept in order for the report, and echoed to standard error if asked.
// Depends on the standard library only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// The text with control characters and bytes that are not UTF-8 written as escapes ("\n",
// "\t", "\x1b", "\xff"): a message stays one line, a terminal runs nothing a name holds, and
// the report, which is JSON, can always hold it.
std::string PrintableText(std::string_view text);

class Log {
 public:
  void Write(const std::string& line);  // kept as PrintableText

  const std::vector<std::string>& lines() const { return lines_; }
  bool echo = false;

 private:
  std::vector<std::string> lines_;
};

}  // namespace fc
