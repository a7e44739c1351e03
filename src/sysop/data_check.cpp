/*
 * Walks an installed kingdom's bm2 folder and gathers what is wrong with it into one list, without
 * stopping at the first fault. KingdomFiles reads by name and notes a file that cannot be read;
 * checkKingdom hands the contents it gets to the checker for that kind of file and appends the
 * findings to the same list. Checks that compare two files come after both have been read, so
 * their contents are kept until then.
 */
#include "sysop/data_check.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "door/textlib.h"
#include "state/game_settings.h"
#include "sysop/record_check.h"
#include "sysop/text_check.h"
#include "sysop/text_keys.h"

namespace bm2 {
namespace {

// Takes `more` by value so that each problem can be moved out of it; the findings keep the order
// the checker gave them.
void append(std::vector<SourceProblem>& to, std::vector<SourceProblem> more) {
  for (SourceProblem& problem : more) to.push_back(std::move(problem));
}

class KingdomFiles {
 public:
  explicit KingdomFiles(const std::filesystem::path& dir) : bm2_(dir / "bm2") {}

  // A file's bytes, or nothing after noting that the game would stop on it.
  std::optional<std::vector<std::uint8_t>> bytes(std::string_view name) {
    std::optional<std::vector<std::uint8_t>> read = readWholeFile(bm2_ / name);
    if (!read) problems.push_back({std::string(name), 0, "missing or unreadable; the game stops"});
    return read;
  }

  // Nothing here means bytes() has already noted the problem, so a caller just skips its check and
  // does not report it again.
  std::optional<std::string> text(std::string_view name) {
    std::optional<std::vector<std::uint8_t>> read = bytes(name);
    if (!read) return std::nullopt;
    return std::string(read->begin(), read->end());
  }

  // An error while looking counts as absent. It is asked for the files a kingdom may do without,
  // before bytes() would note them as missing.
  bool exists(std::string_view name) const {
    std::error_code ignored;
    return std::filesystem::exists(bm2_ / name, ignored);
  }

  // Public because checkKingdom adds its checkers' findings to the very list that bytes() writes
  // to.
  std::vector<SourceProblem> problems;

 private:
  std::filesystem::path bm2_;
};

}  // namespace

std::vector<SourceProblem> checkKingdom(const std::filesystem::path& dir) {
  std::error_code error;
  // Returning here gives one problem for a mistyped folder instead of one for each file in it.
  if (!std::filesystem::is_directory(dir / "bm2", error)) {
    return {{"bm2", 0, "no game directory bm2 in " + dir.string()}};
  }
  KingdomFiles files(dir);
  std::vector<SourceProblem>& problems = files.problems;

  // Kept beyond the loop, Main at 0 and Second at 1, because the check across both libraries needs
  // the two texts together.
  std::optional<std::string> libraries[2];
  for (const Library library : {Library::Main, Library::Second}) {
    const std::string_view name = libraryFile(library);
    std::optional<std::string>& content = libraries[library == Library::Main ? 0 : 1];
    content = files.text(name);
    if (content) append(problems, checkLibrary(*content, name, gameKeys(library)));
  }
  // The views point into `libraries`, so the text is taken by reference; a view of a copy would
  // dangle once the lambda returned. An unread library stays nullopt rather than passing as an
  // empty text.
  const auto view = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  };
  append(problems, checkEitherLibrary(view(libraries[0]), libraryFile(Library::Main), view(libraries[1]),
                                      libraryFile(Library::Second), gameKeys(Library::Main)));
  for (const std::string_view name : {"intro.bml", "widemenu.bml", "jousters.bml"}) {
    if (const auto content = files.text(name)) append(problems, checkScreenFile(*content, name));
  }
  // Apart from the other screens because it is checked against kNarrowMenuWidth instead of the
  // default width.
  if (const auto content = files.text("mainmenu.bml")) {
    append(problems, checkScreenFile(*content, "mainmenu.bml", kNarrowMenuWidth));
  }
  // The sysop's own note is shown only when he has written one.
  if (files.exists("bm2note.bml")) {
    if (const auto content = files.text("bm2note.bml")) {
      append(problems, checkScreenFile(*content, "bm2note.bml"));
    }
  }
  for (const std::string_view name : {"instruct.bml", "questhlp.bml"}) {
    if (const auto content = files.text(name)) append(problems, checkHelpFile(*content, name));
  }
  if (const auto content = files.text("joust.bml")) append(problems, checkJoustFile(*content));
  if (const auto bytes = files.bytes("question.bml")) append(problems, checkQuestionFile(*bytes));

  // Filled by the counties and users checks. Either stays empty when its file could not be read,
  // and the crown is then not compared with the realm.
  std::optional<Kingdom> kingdom;
  std::optional<Player> monarch;
  if (const auto bytes = files.bytes("counties.bml")) {
    append(problems, checkCountiesFile(*bytes, kingdom));
  }
  if (const auto bytes = files.bytes("users.bml")) append(problems, checkUsersFile(*bytes, monarch));
  if (kingdom && monarch) append(problems, checkCrown(*kingdom, *monarch));
  // The sysop's settings are his own to leave out.
  if (files.exists(kSettingsFile)) {
    if (const auto content = files.text(kSettingsFile))
      for (SettingsProblem& problem : readSettings(*content).problems)
        problems.push_back({kSettingsFile, static_cast<int>(problem.line),
                            std::move(problem.message) + "; the door passes the line over"});
  }
  return problems;
}

}  // namespace bm2
