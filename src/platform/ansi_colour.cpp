#include "platform/ansi_colour.h"

#include <array>
#include <cstddef>

namespace bm2 {
namespace {

// The ANSI foreground code of each of the eight PC colours.
constexpr std::array<const char*, 8> kForeground = {"30;", "34;", "32;", "36;",
                                                    "31;", "35;", "33;", "37;"};

}  // namespace

std::string colourSequence(int colour) {
  std::string seq = "\x1b[";
  seq += (colour & 128) ? "5;" : "0;";
  if ((colour & 15) > 7) seq += "1;";
  seq += kForeground[static_cast<std::size_t>(colour & 7)];
  seq += "40m";
  return seq;
}

}  // namespace bm2
