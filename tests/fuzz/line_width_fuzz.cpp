// Any text fitted to any line: no line goes past the edge, and nothing but
// blanks, line ends and the ends of rules is lost or changed.

#include <algorithm>
#include <string>

#include "door/line_width.h"
#include "fuzz/fuzz_target.h"

using namespace bm2;

namespace {

bool isRuleCharacter(char c) { return c == '~' || c == '-' || c == '='; }

// The printing characters of a text other than blanks, without its
// terminal sequences (ESC [ parameters final, or ESC and one printable).
std::string inkOf(std::string_view text, int& widest, int column) {
  std::string ink;
  widest = column;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b) {
      if (i + 1 < text.size() && text[i + 1] == '[') {
        ++i;
        while (i + 1 < text.size() && text[i + 1] >= 0x20 && text[i + 1] <= 0x3f) ++i;
        if (i + 1 < text.size() && text[i + 1] >= 0x40 && text[i + 1] <= 0x7e) ++i;
      } else if (i + 1 < text.size() && text[i + 1] >= 0x20 && text[i + 1] <= 0x7e) {
        ++i;
      }
    } else if (c == '\n' || c == '\r') {
      column = 0;
    } else if (c == '\b') {
      column = std::max(column - 1, 0);
    } else if (c >= 0x20 && c != 0x7f) {
      widest = std::max(widest, ++column);
      if (c != ' ') ink += static_cast<char>(c);
    }
  }
  return ink;
}

bool isSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (const char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

BM2_FUZZ_HARNESS(line_width) {
  if (input.size() < 2) return;
  const int width = 1 + input[0] % 80;
  const int column = input[1] % (width + 1);
  const std::string_view text = fuzz::asText(input.subspan(2));
  ScreenLine at{column, column == 0};
  const std::string fitted = fitToWidth(at, text, width);
  int widest = 0, ignored = 0;
  const std::string ink = inkOf(fitted, widest, column);
  const std::string given = inkOf(text, ignored, column);
  fuzz::require(widest <= width, "a line went past the edge");
  fuzz::require(at.column <= width, "the column was left past the edge");
  if (std::none_of(given.begin(), given.end(), isRuleCharacter)) {
    fuzz::require(ink == given, "a character of the text was lost or changed");
  } else {
    fuzz::require(isSubsequence(ink, given), "a character was added or moved");
  }
}
