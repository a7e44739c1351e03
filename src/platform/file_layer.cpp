#include "platform/file_layer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace bm2 {
namespace {

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool writeWith(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, int flags, bool sync) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
  return ::close(fd) == 0 && written;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PosixFileLayer::read(const std::filesystem::path& path) {
  return readWholeFile(path);
}

bool PosixFileLayer::exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool PosixFileLayer::write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return writeWith(path, bytes, O_TRUNC, false);
}

// The descriptor that wrote the bytes flushes them: no second open.
bool PosixFileLayer::writeFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return writeWith(path, bytes, O_TRUNC, true);
}

bool PosixFileLayer::append(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat before {};
  const bool sized = ::fstat(fd, &before) == 0;
  const bool written = writeAll(fd, bytes);
  // Record files are read in steps of whole records: one cut short by a full
  // disk would shift every record added after it, so what was written of it
  // is taken back.
  if (!written && sized && ::ftruncate(fd, before.st_size) != 0) {
    // Left as it is: a reader still drops a torn record at the very end.
  }
  return ::close(fd) == 0 && written;
}

bool PosixFileLayer::flush(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

bool PosixFileLayer::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileLayer::link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  // A file system without second names: a copy does as well.
  const std::optional<std::vector<std::uint8_t>> bytes = read(from);
  return bytes && writeFlushed(to, *bytes);
}

bool PosixFileLayer::remove(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

PosixFileLayer::~PosixFileLayer() {
  if (held_ >= 0) ::close(held_);
}

bool PosixFileLayer::holdAlone(const std::filesystem::path& path) {
  if (held_ >= 0) return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // A disk that keeps no holds cannot refuse anyone either.
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldElsewhere;
  }
  // The kernel lets go of the hold when the program ends, even if killed.
  held_ = fd;
  return true;
}

bool stageFile(FileLayer& files, const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes) {
  if (files.writeFlushed(temporary, bytes)) return true;
  files.remove(temporary);
  return false;
}

bool commitStagedFile(FileLayer& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      const std::optional<std::filesystem::path>& backup) {
  // The old file keeps its own name until the new one takes it, so there is
  // never a moment without it; the backup is a second name for it.
  if (backup && files.exists(target) && (!files.remove(*backup) || !files.link(target, *backup))) {
    files.remove(temporary);
    return false;
  }
  if (!files.rename(temporary, target)) {
    files.remove(temporary);
    return false;
  }
  files.flush(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
  return true;
}

bool replaceFile(FileLayer& files, const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 const std::filesystem::path& temporary, const std::optional<std::filesystem::path>& backup) {
  return stageFile(files, temporary, bytes) && commitStagedFile(files, target, temporary, backup);
}

}  // namespace bm2
