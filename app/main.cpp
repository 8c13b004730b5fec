// farecity: play in a window, run headless, or read and edit a save.
#include <iostream>
#include <string>
#include <vector>

#include "app/BrowserRun.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/StoreTool.h"
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/GameTypes.h"

// Registers the engine's and game's types before anything else, then hands over to the store tool
// or parses options and starts the game; whichever branch runs supplies the exit status. The data
// root is set just before the game starts, so the store and help paths return without it.
int main(int argc, char** argv) {
  fc::RegisterEngineTypes();
  fc::RegisterGameTypes();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "store") {
    // Drops the leading word: `store get KEY` arrives as {"get", "KEY"}.
    return fc::RunStoreTool(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  // Declared outside the try so that it outlives it.
  fc::Options options;
  try {
    options = fc::ParseOptions(args);
  } catch (const fc::UsageError& e) {
    std::cerr << "farecity: " << fc::PrintableText(e.message) << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << fc::UsageText();
    return 0;
  }
#if defined(__EMSCRIPTEN__) && !defined(FARECITY_NODE)
  fc::SetDataRoot("/data");  // packed beside the page
  return fc::RunInBrowser(options);
#else
  fc::SetDataRoot(fc::FindDataRoot(argv[0]));
  return fc::RunGame(options, std::cout, std::cerr);
#endif
}
