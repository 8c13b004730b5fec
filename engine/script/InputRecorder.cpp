/*
 * Writes a running game's input to a text script. Open makes a temporary file beside the target
 * and writes the start and the seed; after that Frame and Event add timed lines, which go through
 * Line to Write. The first failed write is kept in writeError_, which turns recording() off and
 * stops further output until Close reports it. Close renames the finished file onto the target,
 * while Discard, called by the destructor, deletes it.
 */
#include "engine/script/InputRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fc {

namespace {
// 17 significant digits bring back the same double when read: 0.1 becomes 0.10000000000000001. The
// longest finite result, such as -1.2345678901234567e-308, takes 24 characters, so 40 is enough.
std::string Exact(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// The same file: by its identity when both exist (a link, another spelling), else by the path.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // The recording's path need not exist yet, and equivalent fails then; weakly_canonical resolves
  // the part that exists and tidies the rest.
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error) && !error;
}
}  // namespace

InputRecorder::~InputRecorder() { Discard(); }

bool InputRecorder::Open(const std::string& path, uint64_t seed, const ScriptStart& start,
                         const std::vector<std::string>& reads, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (const std::string& read : reads)
    if (!read.empty() && SameFile(path, read)) return refuse("--record " + path + " is a file the run reads");
  const std::string& where = start.sceneFile.empty() ? start.scene : start.sceneFile;
  // Script words have no escape: a quote would end the quoting early, and a line break would end
  // the line.
  if (where.find_first_of("\"\r\n") != std::string::npos)
    return refuse("--record cannot name the scene \"" + where + "\" in a script: it holds a double quote or a line break");
  // Beside the path, so that renaming it there moves no bytes; a name no other run takes.
  std::string part = path + ".XXXXXX";
  const int fd = mkstemp(part.data());
  // A directory is refused now, as the rename in Close could not put a file in its place.
  if (fd < 0 || std::filesystem::is_directory(path)) {
    if (fd >= 0) {
      close(fd);
      std::remove(part.c_str());
    }
    return refuse("cannot write the recording to " + path);
  }
  // As a file made the usual way would be: mkstemp makes it for its owner alone.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  path_ = path;
  part_ = part;
  writeError_ = 0;
  Write("# farecity recording: play it again with farecity --headless --input " + path +
        "\n# (on a store as it was when this started)\n");
  Event(start.sceneFile.empty() ? std::vector<std::string>{"scene", start.scene}
                                : std::vector<std::string>{"scene-file", start.sceneFile});
  Line(0, "seed " + std::to_string(seed));
  return true;
}

void InputRecorder::Frame(double deltaTime) {
  if (!recording()) return;
  // The clock has not moved yet: at 1.0 with a step of 0.5 this writes "1.5 frame 0.5".
  Line(engine().time().unscaledTime + deltaTime, "frame " + Exact(deltaTime));
}

void InputRecorder::Event(const std::string& line) {
  if (recording()) Line(engine().time().unscaledTime, line);
}

void InputRecorder::Event(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    // Unquoted, a space or tab would split the word, a # would cut the line, and an empty word
    // would vanish.
    line += w.find_first_of(" \t#") == std::string::npos && !w.empty() ? w : '"' + w + '"';
  }
  Event(line);
}

void InputRecorder::Line(double time, const std::string& text) { Write(Exact(time) + ' ' + text + '\n'); }

void InputRecorder::Write(const std::string& text) {
  // EIO stands in when errno is 0, because a zero writeError_ means no failure.
  if (file_ && !writeError_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeError_ = errno ? errno : EIO;
}

void InputRecorder::Flush() {
  if (file_ && !writeError_ && std::fflush(file_) != 0) writeError_ = errno ? errno : EIO;
}

void InputRecorder::Discard() {
  // After Close file_ is null, so the destructor leaves the finished recording alone.
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(part_.c_str());
}

bool InputRecorder::Close(std::string* error) {
  if (!file_) return true;
  // fsync covers only what has reached the descriptor, so the stdio buffer must be emptied first.
  Flush();
  // On the disk before it takes the path's place: a crash just after must not leave it empty.
  if (!writeError_ && fsync(fileno(file_)) != 0) writeError_ = errno ? errno : EIO;
  // Closing can fail too, so its result counts before the rename; an earlier error is kept as the
  // cause.
  if (std::fclose(file_) != 0 && !writeError_) writeError_ = errno ? errno : EIO;
  file_ = nullptr;
  std::error_code renamed;
  if (!writeError_) std::filesystem::rename(part_, path_, renamed);
  if (!writeError_ && !renamed) return true;
  std::remove(part_.c_str());
  if (error)
    *error = "cannot write the recording to " + path_ + " (" +
             (writeError_ ? std::strerror(writeError_) : renamed.message()) + "); it is left as it was";
  return false;
}

}  // namespace fc
