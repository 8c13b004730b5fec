// `farecity store ...`: reads and edits a settings store from the command line (docs/store.md).
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace fc {

// args: the words after "farecity store":
//   list                          every key as JSON: {"KEY": {"type": "int|float|text", "value": ...}}
//   get KEY                       the value (12, 0.7, or the text); exit status 1 when absent
//   set KEY int|float|text VALUE  stores the value
//   erase                         removes every key
// each with an optional --store PATH (default DefaultStorePath()); --help or -h in the command's
// place prints the usage, anywhere else it is a word like any other. Returns the exit status:
// 0, 1 for a missing key or a failed write, 2 for bad input (one message on err, nothing written).
int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
const char* StoreToolUsage();

}  // namespace fc
