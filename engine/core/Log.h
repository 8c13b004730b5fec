// The game's log: lines kept in order for the report, and echoed to standard error if asked.
#pragma once
#include <string>
#include <vector>

namespace fc {

class Log {
 public:
  void Write(const std::string& line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool echo = false;

 private:
  std::vector<std::string> lines_;
};

}  // namespace fc
