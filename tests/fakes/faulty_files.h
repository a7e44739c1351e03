#pragma once

#include <stdexcept>

#include "platform/file_layer.h"

namespace bm2::testing {

// The power went out: thrown by FaultyFiles at the chosen step.
struct Crash {};

// Real files, but the Nth step that changes the disk fails (returns false)
// or crashes (writes half its bytes, then throws Crash), so that a test can
// stop a save after each of its steps in turn.
class FaultyFiles : public FileLayer {
 public:
  enum class Mode { Fail, Crash };
  FaultyFiles(int faultAt, Mode faultMode) : at_(faultAt), mode_(faultMode) {}

  std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) override { return real_.read(path); }
  bool exists(const std::filesystem::path& path) override { return real_.exists(path); }
  bool write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override {
    if (steps_ + 1 == at_) {
      ++steps_;
      tornWrite(path, bytes);
      if (mode_ == Mode::Crash) throw Crash{};
      return false;
    }
    ++steps_;
    return real_.write(path, bytes);
  }
  bool append(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override {
    if (fault()) return false;
    return real_.append(path, bytes);
  }
  bool flush(const std::filesystem::path& path) override { return !fault() && real_.flush(path); }
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return !fault() && real_.rename(from, to);
  }
  bool link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return !fault() && real_.link(from, to);
  }
  bool remove(const std::filesystem::path& path) override { return !fault() && real_.remove(path); }
  bool holdAlone(const std::filesystem::path& path) override { return real_.holdAlone(path); }

  int steps() const { return steps_; }

 private:
  bool fault() {
    if (++steps_ != at_) return false;
    if (mode_ == Mode::Crash) throw Crash{};
    return true;
  }
  // For a write, the fault strikes halfway through it.
  void tornWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    real_.write(path, bytes.first(bytes.size() / 2));
  }

  PosixFileLayer real_;
  int at_;
  Mode mode_;
  int steps_ = 0;
};

}  // namespace bm2::testing
