/*
 * Checks the game's text files by reading them as the game does and reporting what would come out
 * wrong. A file is looked at in two ways: lineSizes measures its real lines for the length limits,
 * while readAsGame cuts it into the pieces in which keys, closing lines and chapters are sought.
 * LibraryChecker holds the pieces of one library and gathers its problems until they are taken.
 * checkLibrary leaves out the keys marked eitherLibrary, which checkEitherLibrary handles, so a
 * library's keys are covered only when both are run.
 */
#include "sysop/text_check.h"

#include <array>
#include <optional>
#include <string>

#include "text/text_lines.h"
#include "sysop/source_text.h"

namespace bm2 {
namespace {

// One piece of a file as the game reads it, and the line it comes from.
struct Piece {
  int line = 0;
  std::string text;  // with its line end, if it has one
};

// The line number moves on only after a piece with a line end, so both halves of a line cut in two
// carry the number of the line they came from.
std::vector<Piece> readAsGame(std::string_view content, std::size_t room) {
  std::vector<Piece> pieces;
  TextLines lines{content};
  int line = 1;
  while (std::optional<std::string> piece = lines.next(room)) {
    // Asked before the piece is moved away on the next line.
    const bool ends = endsLine(*piece);
    pieces.push_back({line, std::move(*piece)});
    if (ends) ++line;
  }
  return pieces;
}

// The length of the line without its end, and of the end itself.
struct LineSize {
  std::size_t text = 0;
  // 1 for LF or CR LF, 0 for a last line that has neither.
  std::size_t end = 0;
};

// An LF at the very end closes the last line and does not start an empty one: "a\nb\n" and "a\nb"
// both give two sizes.
std::vector<LineSize> lineSizes(std::string_view content) {
  std::vector<LineSize> sizes;
  while (!content.empty()) {
    const std::size_t lf = content.find('\n');
    std::string_view line = content.substr(0, lf);
    content = lf == std::string_view::npos ? std::string_view{} : content.substr(lf + 1);
    // The game reads CR LF as one line end, as it reads LF.
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    sizes.push_back({line.size(), lf == std::string_view::npos ? 0u : 1u});
  }
  return sizes;
}

// Every line that the game's read of `room` characters would cut in two,
// and every line longer than `width` characters (0: no such limit).
void checkLineLengths(std::string_view content, std::string_view fileName, std::size_t room,
                      std::size_t width, std::vector<SourceProblem>& problems) {
  const std::vector<LineSize> sizes = lineSizes(content);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const LineSize size = sizes[i];
    const int line = static_cast<int>(i) + 1;
    // The line end takes room too. With a room of 79, a line of 78 and its LF just fits and one of
    // 79 does not, yet 79 fit on a last line without LF. The width is looked at only when the read
    // fits, so a line gets one message at most.
    if (size.text + size.end > room) {
      problems.push_back({std::string(fileName), line,
                          "the line is " + std::to_string(size.text) +
                              " characters; the game reads at most " +
                              std::to_string(room - size.end) +
                              " with its line end in one piece, and shows the rest as another line"});
    } else if (width != 0 && size.text > width) {
      problems.push_back({std::string(fileName), line,
                          "the line is " + std::to_string(size.text) + " characters; at most " +
                              std::to_string(width) + " fit this screen"});
    }
  }
}

bool startsWith(const Piece& piece, char c) { return !piece.text.empty() && piece.text[0] == c; }

// Built once for a library and then asked about one key after another. The pieces are copies, but
// the file name is a view, so the name must outlive the checker.
class LibraryChecker {
 public:
  LibraryChecker(std::string_view content, std::string_view fileName)
      : pieces_(readAsGame(content, kTextRoom)), fileName_(fileName) {}

  // Whether any piece holds the key, as the game's search asks.
  bool holds(const TextKey& key) const { return firstHolding(key) < pieces_.size(); }

  // The tests go from coarse to fine and stop at the first that fails: the key is nowhere, it is
  // first met in a line that is not its own, or its section is badly formed.
  void check(const TextKey& key) {
    const std::size_t at = firstHolding(key);
    if (at == pieces_.size()) {
      problem(0, std::string(key.key) + ": no section; the game asks for it");
      return;
    }
    // The search finds the key inside longer text, so the piece found must also equal it. For
    // LEGEND, a SLEGEND line that comes earlier is found first and fails here.
    if (withoutLineEnd(pieces_[at].text) != key.key) {
      shadowed(key, at);
      return;
    }
    checkSection(key, at);
  }

  // Empties the checker's list, so it is called once, after the last check.
  std::vector<SourceProblem> take() { return std::move(problems_); }

 private:
  // Gives the number of pieces when none holds the key; the callers compare with that before they
  // use the index.
  std::size_t firstHolding(const TextKey& key) const {
    std::size_t at = 0;
    while (at < pieces_.size() && pieces_[at].text.find(key.key) == std::string::npos) ++at;
    return at;
  }

  // The first line holding the key is not its key line: the game would show
  // whatever follows that line instead of the section.
  void shadowed(const TextKey& key, std::size_t at) {
    // The search can start after the piece found: no earlier piece holds the key, so none can be
    // its key line.
    std::size_t own = at + 1;
    while (own < pieces_.size() && withoutLineEnd(pieces_[own].text) != key.key) ++own;
    const std::string shown = quoted(withoutLineEnd(pieces_[at].text));
    if (own == pieces_.size()) {
      problem(pieces_[at].line, std::string(key.key) + ": no key line of its own; the line " +
                                    shown + " holds the key and the game would show what follows it");
    } else {
      problem(pieces_[at].line, std::string(key.key) + ": the line " + shown +
                                    " holds the key before its section at line " +
                                    std::to_string(pieces_[own].line) +
                                    ", so the game would show the wrong text");
    }
  }

  void checkSection(const TextKey& key, std::size_t at) {
    const int keyLine = pieces_[at].line;
    const std::string name = "section " + std::string(key.key);
    // The key line is the last piece, so there is no next piece to look at; the test below relies
    // on this one.
    if (at + 1 == pieces_.size()) {
      problem(keyLine, name + " has no text and no closing ~ line");
      return;
    }
    if (startsWith(pieces_[at + 1], '~')) {
      problem(keyLine, name + " has no text line; the game would show its ~ line and run on "
                              "to the next ~");
      return;
    }
    for (std::size_t i = at + 1; i < pieces_.size(); ++i) {
      if (i > at + 1 && startsWith(pieces_[i], '~')) return;
      const std::size_t length = withoutLineEnd(pieces_[i].text).size();
      // A line of 78 characters and its LF passes the read of 79 but is reported here, if its
      // section is centred. The loop goes on after it, so several lines of a section can be named.
      if (key.centred && length > kMaxCentredLength) {
        problem(pieces_[i].line, name + " is centred, but this line is " + std::to_string(length) +
                                     " characters; at most 77 are centred");
      }
    }
    // Reached only when the file ends before a closing line; the problem is put at the key line,
    // where the section starts.
    problem(keyLine, name + " is not closed by a line starting with ~");
  }

  void problem(int line, std::string message) {
    problems_.push_back({std::string(fileName_), line, std::move(message)});
  }

  std::vector<Piece> pieces_;
  std::string_view fileName_;
  std::vector<SourceProblem> problems_;
};

}  // namespace

std::vector<SourceProblem> checkLibrary(std::string_view content, std::string_view fileName,
                                        std::span<const TextKey> keys) {
  std::vector<SourceProblem> problems;
  checkLineLengths(content, fileName, kTextRoom, 0, problems);
  LibraryChecker checker(content, fileName);
  for (const TextKey& key : keys)
    if (!key.eitherLibrary) checker.check(key);
  for (SourceProblem& problem : checker.take()) problems.push_back(std::move(problem));
  return problems;
}

// The main library is asked first, so a key it holds anywhere is judged there, even if the second
// has a sound section for it.
std::vector<SourceProblem> checkEitherLibrary(std::optional<std::string_view> main, std::string_view mainName,
                                              std::optional<std::string_view> second, std::string_view secondName,
                                              std::span<const TextKey> keys) {
  if (!main) return {};
  LibraryChecker first(*main, mainName);
  std::optional<LibraryChecker> other;
  if (second) other.emplace(*second, secondName);
  std::vector<SourceProblem> problems;
  for (const TextKey& key : keys) {
    if (!key.eitherLibrary) continue;
    if (first.holds(key)) {
      first.check(key);
    } else if (other && other->holds(key)) {
      other->check(key);
    } else if (other) {
      problems.push_back({std::string(mainName), 0,
                          std::string(key.key) + ": no section here or in " + std::string(secondName) +
                              "; the game asks for it"});
    }
  }
  // Keys found in neither library are already in the list; after them come the problems of the
  // main library and then those of the second, if there is one.
  for (LibraryChecker* checker : {&first, other ? &*other : nullptr})
    if (checker)
      for (SourceProblem& problem : checker->take()) problems.push_back(std::move(problem));
  return problems;
}

// With a width of 38 a line of 39 characters is reported; with 0 only the read's limit applies.
std::vector<SourceProblem> checkScreenFile(std::string_view content, std::string_view fileName,
                                           std::size_t width) {
  std::vector<SourceProblem> problems;
  checkLineLengths(content, fileName, kTextRoom, width, problems);
  return problems;
}

std::vector<SourceProblem> checkHelpFile(std::string_view content, std::string_view fileName) {
  std::vector<SourceProblem> problems;
  checkLineLengths(content, fileName, kTextRoom, 0, problems);
  // The line of the first chapter for each digit, indexed by the digit itself. Lines count from 1,
  // so 0 means not seen yet.
  std::array<int, 10> chapterLine{};
  bool anyChapter = false;
  for (const Piece& piece : readAsGame(content, kTextRoom)) {
    if (!startsWith(piece, '*')) continue;
    // Set before the digit is tested, so a file whose chapter lines are all faulty is not also
    // said to have none.
    anyChapter = true;
    // In "* 1 Title" the third character is the 1. A line too short to have one gets a null
    // character, which fails the range test.
    const char choice = piece.text.size() > 2 ? piece.text[2] : '\0';
    if (choice < '1' || choice > '9') {
      problems.push_back({std::string(fileName), piece.line,
                          "the chapter line has no choice digit 1 to 9 as its third character, "
                          "so no choice can show it"});
      continue;
    }
    int& first = chapterLine[static_cast<std::size_t>(choice - '0')];
    // The first line stays on record, so a third chapter 1 is also compared with the first and not
    // with the second.
    if (first != 0) {
      problems.push_back({std::string(fileName), piece.line,
                          std::string("chapter ") + choice + " comes again; choice " + choice +
                              " always shows the one at line " + std::to_string(first)});
      continue;
    }
    first = piece.line;
  }
  if (!anyChapter) {
    problems.push_back({std::string(fileName), 0,
                        "no chapters: the choice viewer needs lines such as \"* 1 Title\""});
  }
  return problems;
}

std::vector<SourceProblem> checkJoustFile(std::string_view content, std::string_view fileName) {
  std::vector<SourceProblem> problems;
  checkLineLengths(content, fileName, kJoustRoom, 0, problems);
  // Counts real lines and not pieces: a line too long for the read of 42 is reported for its
  // length above and does not upset the count of 50.
  const std::size_t lines = lineSizes(content).size();
  if (lines != kJoustLines) {
    problems.push_back({std::string(fileName), 0,
                        "has " + std::to_string(lines) +
                            " lines; the tilting field reads exactly 50, two for each of 25 tales"});
  }
  return problems;
}

}  // namespace bm2
