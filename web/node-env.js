// Test programs under node: the host's environment (HOME, XDG_*, FC_TEST_SEED) instead of
// emscripten's made-up one, so that runs write where the native ones do.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (const key of Object.keys(process.env)) ENV[key] = process.env[key];
  // emscripten 3.1.6's real-disk file system gives node's utimes milliseconds where it takes
  // seconds: a file time set from the program (utimensat) landed in the year 2038.
  const utime = FS.utime;
  FS.utime = function (path, atime, mtime) { utime(path, atime / 1000, mtime / 1000); };
});
