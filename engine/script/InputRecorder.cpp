/*
 * Writes a run out as script text while it plays. Open puts down the header, the starting scene
 * and the seed; Frame and Event then append lines stamped from the engine's unscaled clock. Both
 * do nothing unless the file is open, so callers need no check of their own.
 */
#include "engine/script/InputRecorder.h"

#include <cstdio>

namespace fc {

namespace {
std::string Exact(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}
}  // namespace

bool InputRecorder::Open(const std::string& path, uint64_t seed, const ScriptStart& start, std::string* error) {
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    if (error) *error = "cannot write the recording to " + path;
    return false;
  }
  file_ << "# farecity recording: play it again with farecity --headless --input " << path << "\n"
        << "# (on a store as it was when this started)\n";
  std::vector<std::string> where = start.sceneFile.empty() ? std::vector<std::string>{"scene", start.scene}
                                                           : std::vector<std::string>{"scene-file", start.sceneFile};
  Event(where);
  Line(0, "seed " + std::to_string(seed));
  return true;
}

void InputRecorder::Frame(double deltaTime) {
  if (!recording()) return;
  // The clock has not advanced yet, so the step is added here: at 1.5 with a step of 0.25 this
  // writes "1.75 frame 0.25".
  Line(engine().time().unscaledTime + deltaTime, "frame " + Exact(deltaTime));
}

void InputRecorder::Event(const std::string& line) {
  if (recording()) Line(engine().time().unscaledTime, line);
}

void InputRecorder::Event(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    // Unquoted, an empty word would vanish on reading, a space or tab would split the word, and a
    // '#' would end the line.
    line += w.find_first_of(" \t#") == std::string::npos && !w.empty() ? w : '"' + w + '"';
  }
  Event(line);
}

void InputRecorder::Line(double time, const std::string& text) { file_ << Exact(time) << ' ' << text << '\n'; }

void InputRecorder::Close() {
  if (recording()) file_.close();
}

}  // namespace fc
