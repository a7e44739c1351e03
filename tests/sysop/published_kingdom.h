#pragma once

// A kingdom on disk whose nobles, rulers and notices were named to do harm,
// with secrets beside them that must never leave the door, for the tests of
// what `brandmere-sysop publish` and `news` make of it.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "crown/monarch_record.h"
#include "fakes/kingdom_fixture.h"
#include "messages/message.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "text/dates.h"

namespace bm2::testing {

struct HostileNoble {
  std::string name;   // as stored on the roll
  std::string shown;  // as every caller sees it: a title, no control characters, cut to the field
  bool male;
  std::int32_t purse;
};

// In the order the pecking order lists them: the monarch, then richest first.
inline const std::vector<HostileNoble>& hostileNobles() {
  static const std::vector<HostileNoble> nobles = {
      {"<script>alert(1)</script>", "King <script>alert(1)</script>", true, 100},
      {"&amp; Co", "Lady &amp; Co", false, 90000},
      {"\"Quoted\" O'Hara", "Lord \"Quoted\" O'Hara", true, 80000},
      {"\x1b[2J\x1b[5mBlink\x07\x01", "Lady [2J[5mBlink", false, 70000},
      {"Guinevere<b>&\"'the Fairest12345", "Lady Guinevere<b>&\"'the Fairest1234", false, 60000},  // 31: cut to 30
      {"</td></tr></table><h1>", "Lord </td></tr></table><h1>", true, 50000},
      {"Gawain", "Lord Gawain", true, 40000},
  };
  return nobles;
}

// The standing notice's four lines, as posted and as shown.
inline const std::vector<std::string>& hostileNoticeLines() {
  static const std::vector<std::string> lines = {"<b>Hear ye</b> & \"all\" 'ye'", "", "&lt;not a tag&gt;", ""};
  return lines;
}

// Words that stand in the kingdom's files and never on a public page.
inline const std::vector<std::string>& kingdomSecrets() {
  static const std::vector<std::string> secrets = {"SECRET-LETTER", "PROCLAMATION-ONLY", "STALE-NOTICE"};
  return secrets;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  PosixFileLayer files;
  if (!files.write(path, bytes)) throw std::runtime_error("cannot write " + path.string());
}

// The date text `days` before `date`.
inline std::string daysBefore(CalendarDate date, int days) {
  using namespace std::chrono;
  const year_month_day then{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                                     day{static_cast<unsigned>(date.day)}} -
                            std::chrono::days{days}};
  return dateText({static_cast<int>(then.year()), static_cast<int>(static_cast<unsigned>(then.month())),
                   static_cast<int>(static_cast<unsigned>(then.day()))});
}

// The hostile kingdom in `dir`/bm2 on the day `date`.
inline void writeHostileKingdom(const std::filesystem::path& dir, CalendarDate date) {
  const std::string today = dateText(date);
  const std::string weekAgo = daysBefore(date, 7);
  const std::string eightDaysAgo = daysBefore(date, 8);
  std::filesystem::create_directories(dir / "bm2");
  Roll roll;
  for (const HostileNoble& noble : hostileNobles()) {
    Player player = newPlayer("Caller " + std::to_string(roll.table.size()), noble.name, true, false, noble.male, today);
    player.purse = noble.purse;
    player.vault = 0;
    roll.table.push_back(player);
  }
  roll.table[0].flags |= kMonarchFlag;
  roll.table[6].location = *Location::parse("B3");  // Gawain is questing
  roll.monarch = MonarchRef::tableEntry(0);
  writeBytes(dir / "bm2" / "users.bml", encodeUsersFile(roll));

  Kingdom realm = smallKingdom();
  realm.counties[kCamelotIndex].guards = 0;  // the crown's wealth is its purse alone
  realm.counties[13].city->owner = "Lady &amp; Co";
  realm.counties[13].guards = 0;
  writeBytes(dir / "bm2" / "counties.bml", encodeCountiesFile(realm));

  std::vector<std::uint8_t> rulers;
  RecordWriter crowned(rulers);
  encodeMonarch(crowned, {"King Arthur the Impotent", "1/1/26"});
  encodeMonarch(crowned, {"King <script>alert(1)</script>", weekAgo});
  writeBytes(dir / "bm2" / "monarchs.bml", rulers);

  std::vector<std::uint8_t> letters;
  RecordWriter posted(letters);
  const std::vector<std::string>& lines = hostileNoticeLines();
  encodeMessage(posted, {"PUBLIC NOTICE", eightDaysAgo, {"STALE-NOTICE", "", "", ""}, "The Town Crier"});
  encodeMessage(posted, {"LORD GAWAIN", today, {"SECRET-LETTER", "", "", ""}, "Lady &amp; Co"});
  encodeMessage(posted, {"MY SUBJECTS", today, {"PROCLAMATION-ONLY", "", "", ""}, "King <script>alert(1)</script>"});
  encodeMessage(posted, {"PUBLIC NOTICE", weekAgo, {lines[0], lines[1], lines[2], lines[3]}, "The \"Town\" <Crier>"});
  writeBytes(dir / "bm2" / "messages.bml", letters);
}

// A full kingdom on the day `date`: the roll's 55 nobles and 1,000 public
// notices of the last week, every text as long as its field allows.
// `variant` changes every fortune, so that two variants' pages differ.
inline void writeFullKingdom(const std::filesystem::path& dir, CalendarDate date, int variant = 0) {
  std::filesystem::create_directories(dir / "bm2");
  const std::string today = dateText(date);
  Roll roll;
  for (int i = 0; i < 55; ++i) {
    const std::string name = "Noble Number " + std::to_string(i) + " of the Realm & Co";
    Player player = newPlayer("Caller " + std::to_string(i), name.substr(0, 30), true, false, i % 2 == 0, today);
    player.purse = 1000 * i + variant;
    roll.table.push_back(player);
  }
  roll.table[0].flags |= kMonarchFlag;
  roll.monarch = MonarchRef::tableEntry(0);
  writeBytes(dir / "bm2" / "users.bml", encodeUsersFile(roll));
  writeBytes(dir / "bm2" / "counties.bml", encodeCountiesFile(smallKingdom()));
  std::vector<std::uint8_t> letters;
  RecordWriter posted(letters);
  for (int i = 0; i < 1000; ++i)
    encodeMessage(posted, {"PUBLIC NOTICE", daysBefore(date, i % 7),
                           {"Lord <Gawain> hath bought " + std::to_string(i) + " knights & \"more\"",
                            std::string(40, 'w'), "", "the third line"},
                           "The Town Crier"});
  writeBytes(dir / "bm2" / "messages.bml", letters);
}

}  // namespace bm2::testing
