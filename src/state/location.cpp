/*
 * Turns a square between its forms: two characters, an index into the realm, typed text and a
 * 3-byte record field.
 */
#include "state/location.h"

namespace bm2 {

std::string Location::text() const {
  if (column == '\0') return {};
  if (row == '\0') return std::string(1, column);
  return std::string{column, row};
}

Location Location::fromIndex(int index) {
  if (index < 0 || index >= kSquareCount) return {};
  // Undoes index(): 125 gives 125 / 10 = 12, 'M', and 125 % 10 = 5, '5'.
  return Location{static_cast<char>('A' + index / kRows), static_cast<char>('0' + index % kRows)};
}

std::optional<Location> Location::parse(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const Location location{text[0], text[1]};
  if (!location.isSquare()) return std::nullopt;
  return location;
}

void writeLocation(RecordWriter& out, const Location& location) {
  out.text(location.text(), kLocationWidth);
}

Location readLocation(RecordReader& in) {
  const std::string stored = in.text(kLocationWidth);
  Location location;
  // A field that starts with NUL reads as empty text, so both characters stay NUL.
  if (!stored.empty()) location.column = stored[0];
  if (stored.size() > 1) location.row = stored[1];
  return location;
}

}  // namespace bm2
