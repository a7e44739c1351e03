// The least a door can do for a visit: reads the caller's keys on standard
// input and answers each set with the bytes the door once sent for it, in one
// write. The visit bench runs it beside the door as its baseline.
// Usage: bm2-visit-replay RECORDING (made by bm2-visit-bench)

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A recording is a list of steps, each the keys the caller sends and the
// answer that follows them: two 32-bit little-endian lengths, each followed
// by its bytes.
bool readPiece(const std::string& all, std::size_t& at, std::string& piece) {
  if (at + 4 > all.size()) return false;
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(all[at + static_cast<std::size_t>(i)]);
  at += 4;
  if (at + length > all.size()) return false;
  piece.assign(all, at, length);
  at += length;
  return true;
}

bool writeAll(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bm2-visit-replay RECORDING\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 0;
  std::string keys, answer;
  char buffer[256];
  while (readPiece(all, at, keys) && readPiece(all, at, answer)) {
    // The keys may come in any number of pieces; the answer goes once all have.
    for (std::size_t got = 0; got < keys.size();) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, std::min(sizeof buffer, keys.size() - got));
      if (n <= 0) return 1;
      got += static_cast<std::size_t>(n);
    }
    if (!writeAll(answer)) return 1;
  }
  return 0;
}
