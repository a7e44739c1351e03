#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "state/run_state.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_console.h"
#include "fakes/fake_line.h"

namespace bm2::testing {

// A directory of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("bm2-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_ / "bm2");
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::filesystem::path& relative, std::string_view content) const {
    std::ofstream out(path_ / relative, std::ios::binary);
    out << content;
  }
  std::string read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// The kingdom's log without the date and time that begin each of its lines
// ("2027-01-05 21:07:33 "), for tests that care only for what was said.
inline std::string undated(const std::string& log) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd ";
  std::string kept;
  std::size_t at = 0;
  while (at < log.size()) {
    const std::size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
    std::string_view line = std::string_view(log).substr(at, end - at);
    bool dated = line.size() >= kShape.size();
    for (std::size_t i = 0; dated && i < kShape.size(); ++i)
      dated = kShape[i] == 'd' ? line[i] >= '0' && line[i] <= '9' : line[i] == kShape[i];
    if (dated) line.remove_prefix(kShape.size());
    kept += line;
    at = end;
  }
  return kept;
}

// A whole door over fakes: a RunState with a fake clock, console and line.
struct DoorRig {
  DoorRig() : console(clock), rs(clock, console, opener, dir.path()) {
    auto fresh = std::make_unique<FakeLine>(clock);
    line = fresh.get();
    opener.next = std::move(fresh);
  }

  // The caller is on the line from the start, as after the drop file and open.
  DoorRig& remote(bool ansi = true) {
    rs.remote = true;
    rs.port = 1;
    rs.ansi = ansi;
    rs.line = opener.open(1);
    return *this;
  }

  // Keys at the local keyboard, one a second from `from` on, each pressed
  // after the last was taken.
  void pressInTurn(std::initializer_list<std::string> keys, double from = 1) {
    for (const std::string& key : keys) console.press(from++, key);
  }

  TempDir dir;
  FakeClock clock;
  FakeConsole console;
  FakeLineOpener opener;
  FakeLine* line = nullptr;
  RunState rs;
};

}  // namespace bm2::testing
