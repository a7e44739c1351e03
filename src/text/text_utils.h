#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm2 {

// Removes spaces at the end; other characters are left alone.
void trimRight(std::string& text);
// Removes spaces at the start.
void trimLeft(std::string& text);
// A copy without spaces at either end.
std::string withoutOuterBlanks(std::string_view text);
// True for an empty text or one of spaces, tabs, CR, LF, VT and FF only.
bool isBlank(std::string_view text);
// Where `part` first occurs in `text` (case counts), or nothing.
std::optional<std::size_t> find(std::string_view part, std::string_view text);
// Removes the first occurrence of `part` from `text`, if any.
void deleteText(std::string_view part, std::string& text);
// The leading number of a text as the C library's atoi reads it: 0 when the
// text does not start with one.
long leadingNumber(std::string_view text);
// Upper-case copy, for comparing names and addresses.
std::string upperCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The name likeness score of two texts, and whether they are alike enough
// (above 75 in a hundred) that one is not an alias of the other.
long nameScore(std::string_view a, std::string_view b);
bool similar(std::string_view a, std::string_view b);

}  // namespace bm2
