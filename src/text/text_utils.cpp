/*
 * Small helpers for trimming, searching, reading numbers and comparing names. Comparisons that
 * ignore case go through upper, and similar judges two names by nameScore.
 */
#include "text/text_utils.h"

#include <cctype>

namespace bm2 {
namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

void trimRight(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  // In a text of spaces alone nothing is found, and everything is erased.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// When nothing but spaces is there the search gives npos, which min brings down to the text's
// length.
void trimLeft(std::string& text) { text.erase(0, std::min(text.find_first_not_of(' '), text.size())); }

std::string withoutOuterBlanks(std::string_view text) {
  std::string kept(text);
  trimRight(kept);
  trimLeft(kept);
  return kept;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos; }

std::optional<std::size_t> find(std::string_view part, std::string_view text) {
  const std::size_t at = text.find(part);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

void deleteText(std::string_view part, std::string& text) {
  if (const std::optional<std::size_t> at = find(part, text)) text.erase(*at, part.size());
}

long leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  // The limit is tested before each digit, so the value stops at nine digits, at most 999999999,
  // and cannot overflow a 32-bit long.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return sameIgnoringCase(a, b); }

// Counts every pair of equal runs of every length, adds one for each position where both texts
// agree, and takes off the difference in length. "ab" against itself scores 2 + 1 runs and 2
// positions, 5 in all; against "ax" it scores 1 + 1 = 2.
long nameScore(std::string_view a, std::string_view b) {
  const std::string_view longer = a.size() >= b.size() ? a : b;
  const std::string_view shorter = a.size() >= b.size() ? b : a;
  long score = 0;
  for (std::size_t n = 1; n <= shorter.size(); ++n) {
    for (std::size_t k = 0; k + n <= longer.size(); ++k)
      for (std::size_t j = 0; j + n <= shorter.size(); ++j)
        if (sameIgnoringCase(longer.substr(k, n), shorter.substr(j, n))) ++score;
    if (longer[n - 1] == shorter[n - 1]) ++score;
  }
  return score - static_cast<long>(longer.size() - shorter.size());
}

bool similar(std::string_view a, std::string_view b) {
  // The score of `a` against itself is the full mark. For "ab" and "ax" that makes 100 * 2 / 5 =
  // 40, which is not alike.
  const long self = nameScore(a, a);
  if (self <= 0) return a == b;  // an empty name is like nothing but itself
  return 100 * nameScore(a, b) / self > 75;
}

}  // namespace bm2
