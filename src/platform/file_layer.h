#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace bm2 {

// The game's files go through here, so that a test can fail any one step of
// a save on purpose and prove that no file is ever left torn.
class FileLayer {
 public:
  virtual ~FileLayer() = default;

  virtual std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) = 0;
  virtual bool exists(const std::filesystem::path& path) = 0;
  // Creates or empties the file and writes the bytes.
  virtual bool write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
  // Adds the bytes at the end, creating the file when it is missing: all of
  // them, or (false) none.
  virtual bool append(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
  // Flushes a file, or a directory's entries, to the disk.
  virtual bool flush(const std::filesystem::path& path) = 0;
  // Writes the file and flushes it to the disk: write, then flush.
  virtual bool writeFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return write(path, bytes) && flush(path);
  }
  // Puts `from` in the place of `to` in one step, replacing what was there.
  virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gives `to` the same contents as `from` as a second name, or a copy.
  virtual bool link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // True when the file is gone afterwards (a missing file is no failure).
  virtual bool remove(const std::filesystem::path& path) = 0;
  // Holds `path` for this run alone until the layer is gone or the program
  // ends, however it ends. False only while another run holds it; a file
  // that cannot be made at all is no refusal.
  virtual bool holdAlone(const std::filesystem::path& path) = 0;
};

// The real thing, on Linux files.
class PosixFileLayer : public FileLayer {
 public:
  PosixFileLayer() = default;
  PosixFileLayer(const PosixFileLayer&) = delete;
  PosixFileLayer& operator=(const PosixFileLayer&) = delete;
  ~PosixFileLayer() override;
  std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) override;
  bool exists(const std::filesystem::path& path) override;
  bool write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
  bool append(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
  bool flush(const std::filesystem::path& path) override;
  bool writeFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& path) override;
  bool holdAlone(const std::filesystem::path& path) override;

 private:
  int held_ = -1;
};

// Writes the bytes to `temporary` and flushes them to the disk, ready to take
// a file's place. False (and no temporary left) when that fails.
bool stageFile(FileLayer& files, const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes);

// Puts a staged file in the place of `target` in one step, first keeping the
// old file as `backup` when asked. False, with the old file still in place,
// when a step fails.
bool commitStagedFile(FileLayer& files, const std::filesystem::path& target, const std::filesystem::path& temporary,
                      const std::optional<std::filesystem::path>& backup = std::nullopt);

// Replaces a whole file so that a crash at any instant leaves either the old
// file or the new one in its place, never a torn or missing one: the new
// bytes go to `temporary` beside it and reach the disk before they take the
// old file's place. With `backup`, the old file is kept under that name.
// False (the old file untouched) when any step fails.
bool replaceFile(FileLayer& files, const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 const std::filesystem::path& temporary,
                 const std::optional<std::filesystem::path>& backup = std::nullopt);

}  // namespace bm2
