#pragma once

// A small installed kingdom that checks sound, for tests to spoil one file
// at a time.

#include <string>
#include <vector>

#include "crown/question_record.h"
#include "fakes/door_rig.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "crown/placeholder_monarch.h"
#include "sysop/source_problem.h"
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

}  // namespace bm2::sysop_fixture
