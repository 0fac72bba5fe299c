#pragma once
// A recording written to a file as the session goes, so that a crash keeps every entry
// before it. An existing recording of the same name is replaced only once the new
// session has started: until then the new one is written beside it (in a folder that
// takes no new file, held until then; a device or a pipe is written as it is). A write that fails is said at once,
// and the session goes on.
#include <functional>
#include <string>
#include <string_view>

namespace zed {

class RecordingFile {
 public:
  RecordingFile() = default;
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;
  ~RecordingFile();  // a file not yet put in place is removed

  // Starts writing a recording to `path`: "" when it can be written, else why not.
  std::string open(const std::string& path);
  // The session has started: the file takes the target's name (it keeps being written).
  // "" or why that failed.
  std::string putInPlace();
  // Writes the bytes at once. The first failure calls `onFailure` with why; the bytes
  // after it are dropped.
  void write(std::string_view bytes);
  void onFailure(std::function<void(const std::string& why)> hook) { onFailure_ = std::move(hook); }

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  void fail(int error);

  int fd_ = -1;
  std::string target_;         // the name the recording ends up with
  std::string beside_;         // the name it is written under until putInPlace, or ""
  std::string failure_;        // why a write failed, or ""
  bool emptyInPlace_ = false;  // the target itself is open, to be emptied by putInPlace
  std::string held_;           // what was written before that
  std::function<void(const std::string&)> onFailure_;
};

}  // namespace zed
