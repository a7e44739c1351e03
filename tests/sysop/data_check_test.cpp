/*
 * Spoils a sound kingdom in one place at a time and expects checkKingdom to name the file and the
 * fault. The fixture writes the sound files into a temporary directory, a small change is planted,
 * and the list of problems is compared, its length included, so a fault that sets off a second
 * report fails too. Further tests feed cut and random bytes straight to the single checkers, which
 * must report or at least return, and others take away or replace what the check expects to find
 * on the disk.
 */
#include "sysop/data_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "sysop/kingdom_fixture.h"
#include "sysop/map_source.h"
#include "sysop/record_check.h"
#include "sysop/riddle_source.h"
#include "sysop/text_check.h"

namespace bm2 {
namespace {

using testing::TempDir;

// Changes the first match only; an empty `to` cuts the text out. A pattern that is not there fails
// the test, so a case cannot quietly plant nothing after the fixture's text changes. ASSERT leaves
// this helper but not its caller, which runs on.
void replaceIn(const TempDir& dir, const std::string& file, std::string_view from, std::string_view to) {
  std::string text = dir.read(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << file;
  text.replace(at, from.size(), to);
  dir.write(file, text);
}

// Begins with a fresh sound realm, not with the counties file on the disk, so whatever that file
// held is lost and just the given change sets it apart from a sound one.
void writeRealm(const TempDir& dir, const std::function<void(Kingdom&)>& change) {
  Kingdom kingdom = sysop_fixture::soundRealm();
  change(kingdom);
  dir.write("bm2/counties.bml", sysop_fixture::asString(encodeCountiesFile(kingdom)));
}

TEST(DataCheckTest, SoundKingdomHasNoProblems) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  // The sysop's own note is checked too when there is one, and his settings.
  dir.write("bm2/bm2note.bml", "The sysop greets thee.\n");
  dir.write("bm2/settings.txt", "# his own\nJOUST_PURSES=50\n");
  const std::vector<SourceProblem> problems = checkKingdom(dir.path());
  EXPECT_TRUE(problems.empty()) << sysop_fixture::describeAll(problems);
}

// The game reads the ruffians' den from the main library or, lacking it
// there, from the second: either place is sound.
TEST(DataCheckTest, TheRuffiansDenMayBeKeptInEitherLibrary) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  replaceIn(dir, "bm2/textmsg.bml", "RUFFIANS\nA tale is told.\n~\n", "");
  dir.write("bm2/textmsg1.bml", dir.read("bm2/textmsg1.bml") + "RUFFIANS\nA smoky den.\n~\n");
  const std::vector<SourceProblem> problems = checkKingdom(dir.path());
  EXPECT_TRUE(problems.empty()) << sysop_fixture::describeAll(problems);
}

// A table of faults, each planted in a sound kingdom of its own. A new case has to bring about
// exactly one problem; if it disturbs two rules at once, the size check below fails.
TEST(DataCheckTest, PlantedFaultsAreFound) {
  struct Case {
    // Shown only when a case fails, to tell which row it was.
    std::string_view name;
    std::function<void(const TempDir&)> plant;
    std::string_view file;
    // A part of the expected message, looked for anywhere in it, so the wording around it may
    // change.
    std::string_view says;
  };
  const Case cases[] = {
      {"a text line holding a key before its section",
       [](const TempDir& d) { replaceIn(d, "bm2/textmsg1.bml", "ALLGONE\nA tale is told.", "ALLGONE\nThe BEGGAR waits."); },
       "textmsg1.bml", "BEGGAR: the line \"The BEGGAR waits.\" holds the key before its section"},
      {"a missing section",
       [](const TempDir& d) { replaceIn(d, "bm2/textmsg.bml", "GUILTY\nA tale is told.\n~\n", ""); },
       "textmsg.bml", "GUILTY: no section"},
      {"a section in the wrong library",
       [](const TempDir& d) {
         // The section is moved, not lost: the report must be against the library that lacks it,
         // and the extra section in the main library must add no problem of its own.
         replaceIn(d, "bm2/textmsg1.bml", "HEROES\nA tale is told.\n~\n", "");
         d.write("bm2/textmsg.bml", d.read("bm2/textmsg.bml") + "HEROES\nSir Galahad.\n~\n");
       },
       "textmsg1.bml", "HEROES: no section"},
      {"the ruffians' den in neither library",
       [](const TempDir& d) { replaceIn(d, "bm2/textmsg.bml", "RUFFIANS\nA tale is told.\n~\n", ""); },
       "textmsg.bml", "RUFFIANS: no section here or in textmsg1.bml"},
      {"the ruffians' den kept in the second library, its centred line too long",
       [](const TempDir& d) {
         // With the den gone from the main library, the copy in the second is the one that counts,
         // and it must keep the same centring rule: 78 dashes are too many there as well.
         replaceIn(d, "bm2/textmsg.bml", "RUFFIANS\nA tale is told.\n~\n", "");
         d.write("bm2/textmsg1.bml", d.read("bm2/textmsg1.bml") + "RUFFIANS\n" + std::string(78, '-') + "\n~\n");
       },
       "textmsg1.bml", "section RUFFIANS is centred"},
      {"a centred section with a long line",
       [](const TempDir& d) { replaceIn(d, "bm2/textmsg.bml", "JOUST3\nA tale is told.", "JOUST3\n" + std::string(78, '-')); },
       "textmsg.bml", "section JOUST3 is centred"},
      {"a wide menu line too long",
       [](const TempDir& d) { d.write("bm2/widemenu.bml", std::string(79, '=') + "\n"); },
       "widemenu.bml", "at most 78"},
      {"a narrow menu line too wide",
       [](const TempDir& d) { d.write("bm2/mainmenu.bml", std::string(38, '=') + "\n" + std::string(39, '=') + "\n"); },
       "mainmenu.bml", "at most 38 fit"},
      {"a help file without chapters",
       [](const TempDir& d) { d.write("bm2/questhlp.bml", "1  Moves\nQ  Quit\n"); },
       "questhlp.bml", "no chapters"},
      {"a help chapter without its digit",
       [](const TempDir& d) { replaceIn(d, "bm2/instruct.bml", "* 1 Moves", "*1 Moves"); },
       "instruct.bml", "no choice digit"},
      {"a long joust line",
       [](const TempDir& d) { d.write("bm2/joust.bml", sysop_fixture::joustTales(49) + std::string(42, 'x') + "\n"); },
       "joust.bml", "at most 41"},
      {"a missing joust line",
       [](const TempDir& d) { d.write("bm2/joust.bml", sysop_fixture::joustTales(49)); },
       "joust.bml", "has 49 lines"},
      {"too few riddles",
       [](const TempDir& d) { d.write("bm2/question.bml", sysop_fixture::asString(sysop_fixture::riddleFile(13))); },
       "question.bml", "has 13 riddles"},
      {"a riddle answered in lower case",
       [](const TempDir& d) {
         // The 13 sound riddles and this one make 14, so the count is right and the lower-case
         // answer of riddle 14 is the only fault.
         const std::vector<QuestionRecord> odd = {{"Who art thou?", "Me"}};
         d.write("bm2/question.bml", sysop_fixture::asString(sysop_fixture::riddleFile(13)) +
                                         sysop_fixture::asString(encodeQuestionFile(odd)));
       },
       "question.bml", "riddle 14: the answer \"Me\" has lower case"},
      {"a map with two Camelots",
       [](const TempDir& d) { writeRealm(d, [](Kingdom& k) { k.counties[24].name = "Camelot"; }); },
       "counties.bml", "squares named Camelot: C4 M5"},
      {"two cities of one name",
       [](const TempDir& d) { writeRealm(d, [](Kingdom& k) { k.counties[23].name = "CAMELOT"; }); },
       "counties.bml", "the city at M5, \"Camelot\", shares its name with the city at C3"},
      {"a city name the mapmaker cannot take",
       [](const TempDir& d) { writeRealm(d, [](Kingdom& k) { k.counties[23].name = "Carlisle-on-Eden"; }); },
       "counties.bml", "3 to 13 characters"},
      {"a city in a corner",
       [](const TempDir& d) {
         // Squares are numbered ten to a letter: 23 is C3, 24 is C4 and 259 is Z9, the last.
         // Terrain and city are set together so that the square is a whole city and only its place
         // is wrong.
         writeRealm(d, [](Kingdom& k) {
           k.counties[259].name = "Land's End";
           k.counties[259].terrain = Terrain::kCity;
           k.counties[259].city = City{};
         });
       },
       "counties.bml", "corner square Z9 is a city"},
      {"Camelot held by another",
       [](const TempDir& d) { writeRealm(d, [](Kingdom& k) { k.counties[kCamelotIndex].city->owner = "King Lot"; }); },
       "counties.bml", "Camelot is held by \"King Lot\""},
      {"a users file without a monarch",
       [](const TempDir& d) {
         // Elaine replaces the King on the roll and bears no monarch flag. The counties file still
         // names him as holder of Camelot, yet the missing flag must be the one problem reported.
         Roll roll;
         roll.table.push_back(newPlayer("Ann Jones", "Elaine", true, false, false, "3/4/91"));
         d.write("bm2/users.bml", sysop_fixture::asString(encodeUsersFile(roll)));
       },
       "users.bml", "no record bears the monarch flag"},
      {"a missing screen",
       [](const TempDir& d) { std::filesystem::remove(d.path() / "bm2/intro.bml"); },
       "intro.bml", "missing"},
      {"a setting out of its range",
       [](const TempDir& d) { d.write("bm2/settings.txt", "JOUST_PURSES=50\nIDLE_MINUTES=99\n"); },
       "settings.txt", "IDLE_MINUTES takes a whole number from 2 to 60, not \"99\"; the door passes the line over"},
  };
  // The sound kingdom must be written before the plant, since many plants edit or remove a file
  // that is already there.
  for (const Case& c : cases) {
    TempDir dir;
    sysop_fixture::writeSoundKingdom(dir);
    c.plant(dir);
    const std::vector<SourceProblem> problems = checkKingdom(dir.path());
    // Guards the reads of problems[0] below. The first case to break it ends the test, so the rows
    // after it are not tried.
    ASSERT_EQ(problems.size(), 1u) << c.name << ":" << sysop_fixture::describeAll(problems);
    EXPECT_EQ(problems[0].file, c.file) << c.name;
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos)
        << c.name << ": " << describe(problems[0]);
  }
}

TEST(DataCheckTest, EveryCutOfTheRecordFilesIsReported) {
  const std::vector<std::uint8_t> counties = encodeCountiesFile(sysop_fixture::soundRealm());
  const std::vector<std::uint8_t> riddles = sysop_fixture::riddleFile(14);
  std::optional<Kingdom> kingdom;
  std::optional<Player> monarch;
  // The uncut file must pass first; otherwise the failures below would prove nothing about the
  // cuts.
  ASSERT_TRUE(checkCountiesFile(counties, kingdom).empty());
  // Tries the lengths from 0 to one byte short of the whole, so the empty file is among them.
  for (std::size_t size = 0; size < counties.size(); ++size) {
    const std::span<const std::uint8_t> cut(counties.data(), size);
    EXPECT_FALSE(checkCountiesFile(cut, kingdom).empty()) << size;
  }
  // A cut that falls just after a whole riddle leaves sound records but fewer than 14, and that
  // must be reported too.
  for (std::size_t size = 0; size < riddles.size(); ++size) {
    EXPECT_FALSE(checkQuestionFile(std::span(riddles.data(), size)).empty()) << size;
  }
  // One byte short of a single record.
  const std::vector<std::uint8_t> users(kPlayerRecordSize - 1, 0);
  EXPECT_FALSE(checkUsersFile(users, monarch).empty());
}

TEST(DataCheckTest, GarbageNeverPassesAndNeverStopsTheCheck) {
  // The fixed seed gives the same garbage on every run, so a failing round can be repeated.
  std::mt19937 random(1991);
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 2999, the empty text included.
    std::string garbage(random() % 3000, '\0');
    // About one character in four may be any byte. The rest come from 13 choices: the 12
    // characters written in the literal and, at index 12, its closing zero byte.
    for (char& c : garbage) {
      // Mostly the characters the files are made of, so the readers go deep.
      c = random() % 4 == 0 ? static_cast<char>(random()) : "AM5c|0 ~*\n-9"[random() % 13];
    }
    const std::vector<std::uint8_t> bytes(garbage.begin(), garbage.end());
    std::optional<Kingdom> kingdom;
    std::optional<Player> monarch;
    EXPECT_FALSE(parseKingdomMap(garbage).problems.empty());
    EXPECT_FALSE(parseRiddles(garbage).problems.empty());
    EXPECT_FALSE(checkLibrary(garbage, "textmsg.bml", gameKeys(Library::Main)).empty());
    EXPECT_FALSE(checkCountiesFile(bytes, kingdom).empty());
    EXPECT_FALSE(checkUsersFile(bytes, monarch).empty());
    // Nothing is asked of these three results; the calls need only return, since an exception
    // would fail the test.
    checkHelpFile(garbage, "questhlp.bml");
    checkJoustFile(garbage);
    checkQuestionFile(bytes);
  }
}

TEST(DataCheckTest, AFileThatCannotBeReadIsReportedNotThrown) {
  TempDir dir;
  sysop_fixture::writeSoundKingdom(dir);
  std::filesystem::remove(dir.path() / "bm2/users.bml");
  // A directory under the file's name is there but cannot be read as a file, which is a different
  // failure from a missing file.
  std::filesystem::create_directory(dir.path() / "bm2/users.bml");
  std::vector<SourceProblem> problems;
  // The list is declared outside the macro so that it can be examined afterwards.
  ASSERT_NO_THROW(problems = checkKingdom(dir.path()));
  ASSERT_EQ(problems.size(), 1u) << sysop_fixture::describeAll(problems);
  EXPECT_EQ(problems[0].file, "users.bml");
}

TEST(DataCheckTest, ADirectoryWithoutAKingdomSaysSo) {
  TempDir dir;
  // This call removes a directory only when it is empty, so nothing may be written to the kingdom
  // before it.
  std::filesystem::remove(dir.path() / "bm2");
  const std::vector<SourceProblem> problems = checkKingdom(dir.path());
  // One problem for the whole directory, not one for each file it lacks.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "bm2");
}

}  // namespace
}  // namespace bm2
