#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm2 {

// Small pieces shared by the readers of the sysop's source files.

// One line of a source file with its number, counted from 1.
struct SourceLine {
  int number = 0;
  std::string_view text;  // without its line end
};

// The lines that carry data: blank lines and lines whose first character
// other than blanks is '#' are left out. A CR before the LF is dropped.
std::vector<SourceLine> dataLines(std::string_view text);

// The text without blanks and tabs at either end.
std::string_view trimBlanks(std::string_view text);

// The fields between '|' separators, each without blanks around it.
std::vector<std::string_view> splitFields(std::string_view line);

// A whole decimal number in -32768 to 32767; nothing for anything else.
std::optional<std::int16_t> parseInt16(std::string_view text);
// A whole number in 0 to 65535, decimal or with "0x" in hex.
std::optional<std::uint16_t> parseUint16(std::string_view text);

// True when every character is a printable ASCII character (32 to 126).
bool isPlainText(std::string_view text);

// The text in quotes, for a message about it.
std::string quoted(std::string_view text);

}  // namespace bm2
