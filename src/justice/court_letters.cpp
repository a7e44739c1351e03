/*
 * Fits the court's words into a letter's fixed lines and fills in the rest of the letter around
 * them. Lines are kept as given only when their number and every length fit; otherwise all the
 * words are poured in again from the first line.
 */
#include "justice/court_letters.h"

#include <sstream>


namespace bm2 {

std::array<std::string, kLetterLines> fitLetterLines(const std::vector<std::string>& lines) {
  constexpr std::size_t kWidth = kLineWidth - 1;
  std::array<std::string, kLetterLines> fitted;
  bool fits = lines.size() <= kLetterLines;
  for (const std::string& line : lines) fits = fits && line.size() <= kWidth;
  if (fits) {
    for (std::size_t i = 0; i < lines.size(); ++i) fitted[i] = lines[i];
    return fitted;
  }
  std::size_t at = 0;
  // Words run on from one given line to the next, so the given line breaks are lost; a word wider
  // than a line is cut.
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string word;
    while (words >> word && at < kLetterLines) {
      std::string& current = fitted[at];
      if (current.empty()) {
        current = word.substr(0, kWidth);
      } else if (current.size() + 1 + word.size() <= kWidth) {
        current += ' ' + word;
      } else if (++at < kLetterLines) {
        fitted[at] = word.substr(0, kWidth);
      }
    }
  }
  return fitted;
}

Message courtLetter(const RunState& rs, std::string_view to, const std::vector<std::string>& lines) {
  Message letter;
  letter.to = std::string(to);
  letter.date = rs.today;
  letter.lines = fitLetterLines(lines);
  letter.from = rs.monarchTitledName;
  return letter;
}

}  // namespace bm2
