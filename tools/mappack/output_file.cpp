/*
 * Decides whether a path may be written and then writes it so that the old file stays whole until
 * the new one is complete. conversionInputs lists what the conversion reads, checkOutputTarget
 * holds the target against that list, and writeBeside fills a temporary file and renames it over
 * the target.
 */
#include "mappack/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "mappack/input_error.h"
#include "mappack/places_csv.h"

namespace zed::mappack {

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

// The companions are listed whether or not they exist and whatever the outline's format:
// maps/land.shp adds maps/land.dbf and the others. checkOutputTarget passes over names it finds no
// file for.
std::vector<std::string> conversionInputs(const std::string& outline, const std::string& places) {
  std::vector<std::string> inputs{outline, places};
  const std::filesystem::path path(outline);
  for (const char* companion : {".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"}) {
    std::filesystem::path other = path;
    inputs.push_back(other.replace_extension(companion).string());
  }
  return inputs;
}

// lstat looks at the target itself, so a symbolic link is refused rather than followed.
void checkOutputTarget(const std::string& path, const std::vector<std::string>& inputs) {
  struct stat target {};
  if (lstat(path.c_str(), &target) != 0) {
    if (errno != ENOENT) throw InputError(quoteField(path) + ": " + std::strerror(errno));
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    struct stat folder {};
    if (!parent.empty() && (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)))
      throw InputError(path + ": there is no folder " + quoteField(parent.string()) + " to write the pack in");
    return;  // a new file
  }
  if (!S_ISREG(target.st_mode)) {
    throw InputError(path + ": it is " + kindOf(target.st_mode) +
                     ", and the pack replaces only a regular file: name a new file (or an old pack) with -o");
  }
  // Device and inode are compared, not names, so an input reached by another spelling, a hard link
  // or a symbolic link is still recognised.
  for (const std::string& input : inputs) {
    struct stat read {};
    if (stat(input.c_str(), &read) == 0 && read.st_dev == target.st_dev && read.st_ino == target.st_ino) {
      throw InputError(path + ": it is an input of the conversion (" + input +
                       "), which the pack would replace: name another file with -o");
    }
  }
}

// The temporary file lies in the target's own folder because rename cannot cross file systems.
bool writeBeside(const std::string& path, const std::string& text) {
  // mkstemp makes a new file (O_EXCL): no planted file or link is written through.
  std::string temporary = path + ".part-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // The mask can only be read by setting it, so it is put back at once; it belongs to the whole
  // process. mkstemp makes the file private to its owner, and a mask of 022 turns that into the
  // usual 0644.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    ok = wrote > 0;
    if (ok) done += static_cast<std::size_t>(wrote);
  }
  // The call stands before ok in both lines, so the file is closed even after a failed write.
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  // The target is looked at again just before the rename: still absent or a regular file.
  struct stat target {};
  if (ok && lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) ok = false;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace zed::mappack
