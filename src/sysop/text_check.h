#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sysop/source_problem.h"
#include "sysop/text_keys.h"

namespace bm2 {

// The game reads its text files a piece at a time: 79 characters with the
// line end for libraries, screens and help, 42 for the joust tales. A line
// that does not fit comes out in two pieces and shows as two lines (or, in
// joust.bml, shifts every later tale).
inline constexpr std::size_t kTextRoom = 79;
inline constexpr std::size_t kJoustRoom = 42;
inline constexpr std::size_t kJoustLines = 50;
// writeCentred leaves a line of 78 or more on an 80-column screen as it is.
inline constexpr std::size_t kMaxCentredLength = 77;
// The narrow Camelot menu is shown on 40 columns.
inline constexpr std::size_t kNarrowMenuWidth = 38;

// Checks a text library the way the game searches it. For every key: the
// first piece that contains the key must be its own key line (the key
// alone), so no earlier text or longer key shadows it; its section has at
// least one text line before the closing line starting with "~", and the
// lines of a centred section fit the centring. Every line must fit one read.
std::vector<SourceProblem> checkLibrary(std::string_view content, std::string_view fileName,
                                        std::span<const TextKey> keys);

// Checks the keys the game seeks in the main library and, when no line of
// the main one holds the key, in the second: each section must be sound in
// the library the game takes it from. A library that could not be read is
// nothing to check (its absence is a problem of its own).
std::vector<SourceProblem> checkEitherLibrary(std::optional<std::string_view> main, std::string_view mainName,
                                              std::optional<std::string_view> second, std::string_view secondName,
                                              std::span<const TextKey> keys);

// Checks a screen file: every line fits one read and, when `width` is not
// 0, has at most `width` characters.
std::vector<SourceProblem> checkScreenFile(std::string_view content, std::string_view fileName,
                                           std::size_t width = 0);

// Checks a help file for the choice viewer: every line fits one read, and
// there are chapters ("* 1 Title"), each with its own choice digit 1 to 9 as
// the third character.
std::vector<SourceProblem> checkHelpFile(std::string_view content, std::string_view fileName);

// Checks joust.bml: exactly 50 lines, each fitting the 42-character read
// with its line end (41 characters and LF).
std::vector<SourceProblem> checkJoustFile(std::string_view content,
                                          std::string_view fileName = "joust.bml");

}  // namespace bm2
