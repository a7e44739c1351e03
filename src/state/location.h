#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "state/record_codec.h"

namespace bm2 {

inline constexpr int kColumns = 26;      // "A" to "Z"
inline constexpr int kRows = 10;         // "0" to "9"
inline constexpr int kSquareCount = kColumns * kRows;
inline constexpr std::size_t kLocationWidth = 3;  // two characters and a NUL on disk

// A square of the realm as the files keep it: a column letter and a row digit.
// It holds whatever the file held, so a record read from a damaged file may
// carry a Location that is no square; isSquare() tells. Both characters NUL
// is the empty Location ("nowhere", e.g. no dragon on the map).
struct Location {
  char column = '\0';
  char row = '\0';

  // True for "A0" to "Z9".
  constexpr bool isSquare() const {
    return column >= 'A' && column <= 'Z' && row >= '0' && row <= '9';
  }
  constexpr bool empty() const { return column == '\0'; }
  // The square's place in the Kingdom, (column - 'A') * 10 + (row - '0'):
  // A0 is 0, B0 10, Z9 259. -1 for anything that is no square.
  constexpr int index() const {
    return isSquare() ? (column - 'A') * kRows + (row - '0') : -1;
  }
  // The two characters as the player sees them, "M5"; as far as the first
  // NUL for a Location read from a damaged file; "" when empty.
  std::string text() const;

  // The square at `index` 0 to 259, or the empty Location outside that range.
  static Location fromIndex(int index);
  // The square named by exactly a capital letter and a digit ("M5"); nothing
  // for any other text. Callers turn typed input to upper case first.
  static std::optional<Location> parse(std::string_view text);

  friend constexpr bool operator==(const Location&, const Location&) = default;
};

// The capital.
inline constexpr Location kCamelot{'M', '5'};
inline constexpr int kCamelotIndex = 125;
static_assert(kCamelot.index() == kCamelotIndex);

// The 3-byte Location field of a record.
void writeLocation(RecordWriter& out, const Location& location);
// Reads the 3-byte field as stored, square or not.
Location readLocation(RecordReader& in);

}  // namespace bm2
