#include "session/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zed {

namespace {

// Where a new file of that name would live: `path` itself, or what its symlink names.
std::string resolvedTarget(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

RecordingFile::~RecordingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!beside_.empty()) ::unlink(beside_.c_str());
}

std::string RecordingFile::open(const std::string& path) {
  target_ = resolvedTarget(path);
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, a pipe or a directory: nothing to keep, write it as it is.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd_ >= 0 ? "" : std::strerror(errno);
  }
  if (!exists && ::lstat(target_.c_str(), &info) == 0) {
    // A symlink to nothing: the file it names is made, as any program would.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0 ? "" : std::strerror(errno);
  }
  // Beside the target, in the same folder, so that putting it in place is a rename.
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0 && exists && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A folder that takes no new file, with a recording in it that may be written: it
    // is opened now and emptied only once the run has started.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return std::strerror(errno);
    emptyInPlace_ = true;
    return "";
  }
  if (fd_ < 0) return std::strerror(errno);
  beside_ = buffer.data();
  // The permissions a file made by the program's own open would have.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  return "";
}

std::string RecordingFile::putInPlace() {
  if (emptyInPlace_) {
    emptyInPlace_ = false;
    if (::ftruncate(fd_, 0) != 0) fail(errno);
    std::string held;
    held.swap(held_);
    write(held);
    return failure_;
  }
  if (beside_.empty()) return "";
  if (::rename(beside_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    fail(error);
    return failure_;
  }
  beside_.clear();
  return "";
}

void RecordingFile::write(std::string_view bytes) {
  if (fd_ < 0 || failed()) return;
  if (emptyInPlace_) {
    held_ += bytes;  // the old recording stays whole until the run has started
    return;
  }
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      fail(wrote < 0 ? errno : ENOSPC);
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

void RecordingFile::fail(int error) {
  if (failed()) return;
  failure_ = std::strerror(error);
  if (onFailure_) onFailure_(failure_);
}

}  // namespace zed
