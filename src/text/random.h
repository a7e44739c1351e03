#pragma once

#include <cstdint>

namespace bm2 {

// The dice of the game: the portable generator of the C standard's example,
// seeded once a run. Every chance in the game is a draw of `random(n)`.
class Random {
 public:
  void seed(std::uint32_t seed) { next_ = seed; }
  // A value from 0 to 32767, each equally likely.
  int draw() {
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
  }
  // A whole number from 0 to n - 1: n × r / 32768, so 0 when n is 0 (the
  // draw is made all the same, keeping the dice in step).
  int random(int n) { return static_cast<int>(static_cast<std::int32_t>(n) * draw() / 32768); }

 private:
  std::uint32_t next_ = 1;
};

}  // namespace bm2
