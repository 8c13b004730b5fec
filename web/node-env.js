// Test programs under node: the host's environment (HOME, XDG_*, FC_TEST_SEED) instead of
// emscripten's made-up one, so that runs write where the native ones do.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (const key of Object.keys(process.env)) ENV[key] = process.env[key];
});
