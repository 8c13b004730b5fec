// What the platform the game was built for lets it do.
// Depends on nothing.
#pragma once

namespace fc {

// In a web page (emscripten): the browser's animation frames drive and pace the frames, a sleep
// would stall the page, and there are no threads.
#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

}  // namespace fc
