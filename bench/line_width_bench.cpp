// Measures what fitting the game's prose to the caller's line costs a
// write in local play: the scribes' whole help file written line by line at
// 80 and at 40 columns, against a write as it was before the line had a
// width (its line ends and the console), in the same run.
// Run by hand: build/bm2-width-bench [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/terminal.h"
#include "quiet_seams.h"
#include "platform/linux_clock.h"

namespace {

std::vector<std::string> helpLines() {
  std::ifstream in(std::filesystem::path(BM2_DATA_DIR) / "instruct.bml");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

template <class Body>
double seconds(int rounds, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::vector<std::string> lines = helpLines();
  bm2::LinuxClock clock;
  bm2::bench::QuietConsole console;
  bm2::bench::NoLines opener;
  bm2::RunState rs(clock, console, opener, std::filesystem::temp_directory_path());
  rs.ansi = true;

  // What a write did before the line had a width: the line ends, the console.
  const auto before = [&] {
    for (const std::string& line : lines) console.show(bm2::expandLineEnds(line));
  };
  const auto writeAll = [&] {
    for (const std::string& line : lines) bm2::write(rs, line);
  };
  // Each is timed three times, in turn; the fastest counts.
  double baseline = 1e9, wide = 1e9, narrow = 1e9;
  for (int pass = 0; pass < 3; ++pass) {
    baseline = std::min(baseline, seconds(rounds, before));
    rs.lineLength = 80;
    wide = std::min(wide, seconds(rounds, writeAll));
    rs.lineLength = 40;
    narrow = std::min(narrow, seconds(rounds, writeAll));
  }
  const double perLine = 1e9 / (static_cast<double>(rounds) * static_cast<double>(lines.size()));
  std::printf("%zu lines of the help file x %d rounds\n", lines.size(), rounds);
  std::printf("write as it was (baseline): %6.0f ns a line\n", baseline * perLine);
  std::printf("write at 80 columns:        %6.0f ns a line  (%.2f x baseline)\n", wide * perLine, wide / baseline);
  std::printf("write at 40 columns:        %6.0f ns a line  (%.2f x baseline)\n", narrow * perLine, narrow / baseline);
  return 0;
}
