// Measures a publish on a full kingdom (the roll's 55 nobles, 1,000 public
// notices of the last week): the kingdom held and read, its pages composed,
// the bulletins and the three pages each replaced whole (staged, flushed,
// renamed). Beside it, in the same run: the same five files' bytes written
// with one write each, and again each flushed to the disk, as a ratio.
// Run by hand: build/bm2-publish-bench [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/linux_clock.h"
#include "sysop/publishing.h"
#include "sysop/published_kingdom.h"

namespace {

template <class Body>
double seconds(int rounds, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  bm2::LinuxClock clock;
  bm2::testing::TempDir dir;
  bm2::testing::writeFullKingdom(dir.path(), clock.today());
  const std::filesystem::path web = dir.path() / "web";

  // The bytes a publish writes, as the baseline writes them.
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  {
    bm2::PosixFileLayer layer;
    if (bm2::publishKingdom(layer, clock, dir.path(), web, 0).outcome != bm2::Publication::Outcome::kPublished) {
      std::fprintf(stderr, "the full kingdom could not be published\n");
      return 1;
    }
    for (const char* page : {"kingdom.json", "index.html", "news.txt"}) files.emplace_back(web / page, dir.read(std::string("web/") + page));
    for (const char* bulletin : {"bm2stats.ans", "bm2stats.txt"}) files.emplace_back(dir.path() / bulletin, dir.read(bulletin));
  }
  std::size_t total = 0;
  for (const auto& file : files) total += file.second.size();

  bm2::PosixFileLayer layer;
  const auto plainWrites = [&] {
    for (const auto& [path, bytes] : files) layer.write(dir.path() / "copy" / path.filename(), bytesOf(bytes));
  };
  const auto flushedWrites = [&] {
    for (const auto& [path, bytes] : files) layer.writeFlushed(dir.path() / "copy" / path.filename(), bytesOf(bytes));
  };
  const auto publish = [&] {
    bm2::PosixFileLayer held;  // each publish takes and lets go of the hold
    bm2::publishKingdom(held, clock, dir.path(), web, 0);
  };
  std::filesystem::create_directories(dir.path() / "copy");
  // Each is timed three times, in turn; the fastest counts.
  double plain = 1e9, flushed = 1e9, published = 1e9;
  for (int pass = 0; pass < 3; ++pass) {
    plain = std::min(plain, seconds(rounds, plainWrites));
    flushed = std::min(flushed, seconds(rounds, flushedWrites));
    published = std::min(published, seconds(rounds, publish));
  }
  std::printf("full kingdom: 55 nobles, 1000 notices; %zu bytes in 5 files\n", total);
  std::printf("one write each:            %8.3f ms\n", plain * 1e3);
  std::printf("one write each, flushed:   %8.3f ms\n", flushed * 1e3);
  std::printf("publish:                   %8.3f ms\n", published * 1e3);
  std::printf("publish / plain writes:    %8.1f\n", published / plain);
  std::printf("publish / flushed writes:  %8.2f\n", published / flushed);
  return 0;
}
