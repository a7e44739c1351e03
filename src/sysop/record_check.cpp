#include "sysop/record_check.h"

#include <algorithm>

#include "crown/question_record.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "sysop/source_text.h"

namespace bm2 {
namespace {

constexpr std::string_view kQuestionFile = "question.bml";
constexpr std::string_view kCountiesFile = "counties.bml";
constexpr std::string_view kUsersFile = "users.bml";
constexpr std::uint16_t kKnownCityFlags = kTributeTakenFlag | kLeadersSparedFlag | kRefuseTributeFlag;

bool hasNul(std::span<const std::uint8_t> field) {
  return std::find(field.begin(), field.end(), std::uint8_t{0}) != field.end();
}

// Folds only A to Z, whatever the locale, and works on its own copy, so the county keeps its name
// as written.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The mapmaker finds a city by a name of 3 to 13 characters typed in any
// case, taking the first city of that name.
void checkCityNames(const Kingdom& kingdom, std::vector<SourceProblem>& problems) {
  // Pointers into the caller's kingdom, which stays unchanged and alive while this runs.
  std::vector<const County*> cities;
  for (const County& county : kingdom.counties) {
    if (county.terrain != Terrain::kCity) continue;
    const std::string where = "the city at " + county.coord.text() + ", " + quoted(county.name);
    // A name of the wrong length is reported, but the city is still compared with the others and
    // may be reported again.
    if (county.name.size() < 3 || county.name.size() > 13) {
      problems.push_back({std::string(kCountiesFile), 0,
                          where + ", cannot be asked for by name: the mapmaker takes names "
                                  "of 3 to 13 characters"});
    }
    // The search ends at the first match. With three cities of one name, the second and the third
    // are each reported once, both against the first.
    for (const County* earlier : cities) {
      if (lowerCase(earlier->name) == lowerCase(county.name)) {
        problems.push_back({std::string(kCountiesFile), 0,
                            where + ", shares its name with the city at " + earlier->coord.text() +
                                ", which the mapmaker always finds first"});
        break;
      }
    }
    // Added after the search, so a city is never compared with itself.
    cities.push_back(&county);
  }
}

}  // namespace

std::vector<SourceProblem> checkQuestionFile(std::span<const std::uint8_t> bytes) {
  std::vector<SourceProblem> problems;
  const auto problem = [&](std::string message) {
    problems.push_back({std::string(kQuestionFile), 0, std::move(message)});
  };
  // Division drops a broken tail. With records of 48 bytes, a file of 700 has 14 whole riddles and
  // 28 bytes over: enough riddles, but the tail is reported.
  const std::size_t whole = bytes.size() / kQuestionRecordSize;
  if (bytes.size() % kQuestionRecordSize != 0) {
    problem("ends with " + std::to_string(bytes.size() % kQuestionRecordSize) +
            " bytes of a broken riddle");
  }
  if (whole < kMinRiddles) {
    problem("has " + std::to_string(whole) +
            " riddles; the wizard needs at least 14 (8 tests, then 6 second riddles)");
  }
  // The loop finds each riddle's raw bytes by its index, so it needs the decoder to give no more
  // riddles than there are whole records, in file order.
  const std::vector<QuestionRecord> riddles = decodeQuestionFile(bytes);
  for (std::size_t i = 0; i < riddles.size(); ++i) {
    const std::string which = "riddle " + std::to_string(i + 1);
    const auto record = bytes.subspan(i * kQuestionRecordSize, kQuestionRecordSize);
    // Terminators are looked for in the raw fields, because a decoded string no longer shows
    // whether a NUL ended it. The question fills the first kQuestionWidth bytes and the answer the
    // rest of the record.
    if (!hasNul(record.first(kQuestionWidth))) problem(which + ": the question has no terminator");
    if (!hasNul(record.subspan(kQuestionWidth))) problem(which + ": the answer has no terminator");
    const QuestionRecord& riddle = riddles[i];
    if (riddle.question.empty()) problem(which + ": the question is empty");
    if (riddle.answer.empty()) problem(which + ": the answer is empty");
    if (riddle.answer.size() > kMaxAnswerLength) {
      problem(which + ": the answer " + quoted(riddle.answer) + " is longer than 4 characters");
    }
    // Reported once for the riddle, however many of its letters are lower case.
    if (std::any_of(riddle.answer.begin(), riddle.answer.end(),
                    [](char c) { return c >= 'a' && c <= 'z'; })) {
      problem(which + ": the answer " + quoted(riddle.answer) +
              " has lower case, which no typed answer can match");
    }
  }
  return problems;
}

// `kingdom` is left as the caller passed it when the file cannot be loaded, so he must test it
// before any cross-check.
std::vector<SourceProblem> checkCountiesFile(std::span<const std::uint8_t> bytes,
                                             std::optional<Kingdom>& kingdom) {
  std::vector<SourceProblem> problems;
  const auto problem = [&](std::string message) {
    problems.push_back({std::string(kCountiesFile), 0, std::move(message)});
  };
  CountiesFileLoad load = decodeCountiesFile(bytes);
  // The decoder's warnings count as problems here, and they are passed on before the error is
  // tested so that they come out even when the load fails.
  for (const std::string& warning : load.warnings) problem(warning);
  if (load.error != CountiesFileError::kNone) {
    problem("the game cannot load this file");
    return problems;
  }
  kingdom = std::move(load.kingdom);
  // Encoding the realm again gives the length of a complete file. A file shorter than that by
  // exactly kHoardSize therefore stops right where the hoard should begin.
  if (bytes.size() + kHoardSize == encodeCountiesFile(*kingdom).size()) {
    problem("ends after the squares without the dragon's hoard");
  }

  // The squares are gathered by exact name, so that a second Camelot can be listed together with
  // the first.
  std::vector<std::string> camelots;
  int dragons = 0;
  for (const County& county : kingdom->counties) {
    if (county.name == "Camelot") camelots.push_back(county.coord.text());
    if (county.guards == kDragonGuards) ++dragons;
    if (county.city && (county.city->cityFlags & ~kKnownCityFlags) != 0) {
      problem("the city at " + county.coord.text() + " has unknown city flags " +
              std::to_string(county.city->cityFlags));
    }
  }
  const County& camelot = kingdom->counties[kCamelotIndex];
  if (camelot.name != "Camelot") problem("M5 is named " + quoted(camelot.name) + ", not Camelot");
  if (camelot.city && camelot.city->owner.empty()) {
    problem("Camelot has no owner; the new day would empty the crown's treasury");
  }
  // One Camelot on M5 passes. None at all is not reported here, since the test of M5's name has
  // already done so; one on B3 alone fails both tests.
  if (camelots.size() > 1 || (camelots.size() == 1 && camelots.front() != "M5")) {
    std::string where;
    for (const std::string& square : camelots) where += " " + square;
    problem("squares named Camelot:" + where + "; the capital is M5 alone");
  }
  // The first and last index, 0 and 259, are the squares A0 and Z9.
  for (const int corner : {0, kSquareCount - 1}) {
    const County& county = kingdom->counties[static_cast<std::size_t>(corner)];
    if (county.terrain == Terrain::kCity) {
      problem("the corner square " + county.coord.text() + " is a city");
    }
  }
  checkCityNames(*kingdom, problems);
  if (dragons > 1) {
    problem(std::to_string(dragons) + " squares bear the dragon (guards -100); at most one may");
  }
  return problems;
}

// The decoder's warnings and its one error become problems. `monarch` is set only if a crowned
// record was found, and that can be so even when problems are returned.
std::vector<SourceProblem> checkUsersFile(std::span<const std::uint8_t> bytes,
                                          std::optional<Player>& monarch) {
  std::vector<SourceProblem> problems;
  const auto problem = [&](std::string message) {
    problems.push_back({std::string(kUsersFile), 0, std::move(message)});
  };
  // No caller: every record goes to the table.
  const UsersFileLoad load = decodeUsersFile(bytes, "");
  for (const std::string& warning : load.warnings) problem(warning);
  switch (load.error) {
    case UsersFileError::kNoMonarch:
      problem("no record bears the monarch flag; the game stops with no designated king");
      break;
    case UsersFileError::kTooManyPlayers:
      problem("holds " + std::to_string(load.roll.playerCount()) + " players; the roll holds 55");
      break;
    case UsersFileError::kNone:
      break;
  }
  // Copied out, because the pointer leads into `load`, which ends with this function.
  if (const Player* crowned = load.roll.monarchRecord()) monarch = *crowned;
  return problems;
}

// With no city on M5 there is no owner to compare, so nothing is reported. Otherwise the whole
// titled name must match exactly; a difference in case alone is a problem.
std::vector<SourceProblem> checkCrown(const Kingdom& kingdom, const Player& monarch) {
  const County& camelot = kingdom.counties[kCamelotIndex];
  if (!camelot.city || camelot.city->owner == titledName(monarch)) return {};
  return {{std::string(kCountiesFile), 0,
           "Camelot is held by " + quoted(camelot.city->owner) + ", not by the monarch " +
               quoted(titledName(monarch))}};
}

}  // namespace bm2
