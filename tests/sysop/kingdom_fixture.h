#pragma once

// A small installed kingdom that checks sound, for tests to spoil one file
// at a time.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "crown/question_record.h"
#include "fakes/door_rig.h"
#include "state/counties_file.h"
#include "state/thug_contract.h"
#include "state/users_file.h"
#include "crown/placeholder_monarch.h"
#include "sysop/source_problem.h"
#include "sysop/sysop_command.h"
#include "sysop/text_keys.h"

namespace bm2::sysop_fixture {

using testing::TempDir;

// Every section the game asks for, each with one line of text.
inline std::string soundLibrary(Library library) {
  std::string text;
  for (const TextKey& key : gameKeys(library)) text += std::string(key.key) + "\nA tale is told.\n~\n";
  return text;
}

inline std::string joustTales(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "The lances shatter.\n";
  return text;
}

// Plains, Camelot at M5 held by the placeholder King, one more city at C3.
inline Kingdom soundRealm() {
  Kingdom kingdom;
  County& camelot = kingdom.counties[kCamelotIndex];
  camelot.name = "Camelot";
  camelot.terrain = Terrain::kCity;
  camelot.guards = 250;
  camelot.city = City{titledName(placeholderMonarch()), 10, 0, 0};
  County& carlisle = kingdom.counties[23];
  carlisle.name = "Carlisle";
  carlisle.terrain = Terrain::kCity;
  carlisle.city = City{"", 20, 0, 0};
  return kingdom;
}

inline std::vector<std::uint8_t> riddleFile(int riddles) {
  const std::vector<QuestionRecord> records(static_cast<std::size_t>(riddles),
                                            QuestionRecord{"Who am I?", "ME"});
  return encodeQuestionFile(records);
}

inline std::string asString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The problems one to a line, for a failing test's message.
inline std::string describeAll(const std::vector<SourceProblem>& problems) {
  std::string text;
  for (const SourceProblem& problem : problems) text += "\n  " + describe(problem);
  return text;
}

inline void writeSoundKingdom(const TempDir& dir) {
  dir.write("bm2/textmsg.bml", soundLibrary(Library::Main));
  dir.write("bm2/textmsg1.bml", soundLibrary(Library::Second));
  for (const char* screen : {"intro.bml", "mainmenu.bml", "widemenu.bml", "jousters.bml"}) {
    dir.write(std::string("bm2/") + screen, "Brandmere!\n");
  }
  for (const char* help : {"instruct.bml", "questhlp.bml"}) {
    dir.write(std::string("bm2/") + help, "1  Moves\nQ  Quit\n* 1 Moves\nTwenty a day.\n");
  }
  dir.write("bm2/joust.bml", joustTales(50));
  dir.write("bm2/question.bml", asString(riddleFile(14)));
  dir.write("bm2/counties.bml", asString(encodeCountiesFile(soundRealm())));
  Roll roll;
  roll.table.push_back(placeholderMonarch());
  roll.monarch = MonarchRef::tableEntry(0);
  dir.write("bm2/users.bml", asString(encodeUsersFile(roll)));
}

// The sysop's tool run in this process on the installed sources.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `typed` is what the sysop answers its questions with.
inline ToolRun sysop(std::vector<std::string_view> words, std::string_view typed = "") {
  std::istringstream in{std::string(typed)};
  std::ostringstream out;
  std::ostringstream err;
  ToolRun run;
  run.exitCode = runSysopCommand(words, BM2_DATA_DIR, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline Player noble(std::string_view bbsName, std::string_view name, bool male, std::int32_t purse) {
  Player player = newPlayer(bbsName, name, true, false, male, "12/21/26");
  player.purse = purse;
  return player;
}

// The sound kingdom with two nobles besides the King: Sir John holds
// Carlisle, whose leaders he spared, and Penrith, whose leaders he killed,
// and has hired highwaymen against Morgana.
struct PeopledKingdom {
  PeopledKingdom() {
    writeSoundKingdom(dir);
    Kingdom realm = soundRealm();
    realm.counties[23].city->owner = "Lord Sir John";
    realm.counties[23].city->cityFlags = kLeadersSparedFlag;
    County& penrith = realm.counties[24];
    penrith.name = "Penrith";
    penrith.terrain = Terrain::kCity;
    penrith.guards = 4;
    penrith.city = City{"Lord Sir John", 15, 30, 0};
    dir.write("bm2/counties.bml", asString(encodeCountiesFile(realm)));
    Player morgana = noble("Morgan Fay", "Morgana", false, 50);
    morgana.flags |= kHighwaymenContractFlag;
    Roll roll;
    roll.table = {placeholderMonarch(), noble("John Smith", "Sir John", true, 1234), morgana};
    roll.monarch = MonarchRef::tableEntry(0);
    dir.write("bm2/users.bml", asString(encodeUsersFile(roll)));
    const ThugContract contract{"Morgana", 't', "12/20/26", 12, {}, "Lord Sir John", "Farewell."};
    dir.write("bm2/thugs.bml", asString(encodeThugsFile({contract})));
  }
  std::string where() const { return dir.path().string(); }
  // The nobles on the roll as the file now holds them.
  std::vector<Player> nobles() const {
    const std::string users = dir.read("bm2/users.bml");
    return decodeUsersFile(std::vector<std::uint8_t>(users.begin(), users.end()), "").roll.table;
  }
  TempDir dir;
};

}  // namespace bm2::sysop_fixture
