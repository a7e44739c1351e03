/*
 * Cuts a source file's text into numbered data lines and fields, and turns a field into a number
 * or into nothing when it is not wholly one. Lines and fields are views into the caller's text and
 * not copies, so that text must outlive them. Problems are not reported here: a reader sees the
 * empty result and words the message.
 */
#include "sysop/source_text.h"

#include <charconv>

namespace bm2 {

std::vector<SourceLine> dataLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so a message names the line as an editor
    // numbers it.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trimBlanks(line);
    if (content.empty() || content.front() == '#') continue;
    lines.push_back({number, line});
  }
  return lines;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// There is one field more than there are bars: "a||b" gives "a", "" and "b", and an empty line
// gives a single empty field.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t bar = line.find('|');
    fields.push_back(trimBlanks(line.substr(0, bar)));
    if (bar == std::string_view::npos) return fields;
    line.remove_prefix(bar + 1);
  }
}

namespace {

template <typename T>
std::optional<T> parseWhole(std::string_view text, int base) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // All three tests are needed: "12x" stops early at the x, and 40000 read as an int16 sets the
  // error.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int16_t> parseInt16(std::string_view text) {
  return parseWhole<std::int16_t>(text, 10);
}

std::optional<std::uint16_t> parseUint16(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    // "0x" alone leaves no digits and is refused as empty.
    return parseWhole<std::uint16_t>(text.substr(2), 16);
  }
  return parseWhole<std::uint16_t>(text, 10);
}

bool isPlainText(std::string_view text) {
  for (const char c : text) {
    // A byte above 127 fails either way: it is negative where char is signed, and over 126 where
    // it is not.
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// Appended piece by piece: a piece put in front of a string is taken by some
// optimisers for a copy over itself.
std::string quoted(std::string_view text) {
  std::string marked;
  marked.reserve(text.size() + 2);
  marked += '"';
  marked += text;
  marked += '"';
  return marked;
}

}  // namespace bm2
