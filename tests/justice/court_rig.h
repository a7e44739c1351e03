#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "camelot/camelot_rig.h"
#include "text/dates.h"
#include "justice/court_records.h"
#include "messages/message.h"

namespace bm2::testing {

// The kingdom's court over fakes: King Arthur on the throne, and Lord
// Gawain (the current player), Lady Gwen and Lord Mordred as his subjects,
// with the game's own texts on disk. The clock stands on 22 December 2026
// (day 0) until a test moves it through the days.
struct CourtRig : CamelotRig {
  CourtRig() {
    rs.logFileName = "door.log";
    for (const char* file : {"textmsg.bml", "textmsg1.bml"})
      std::filesystem::copy_file(std::filesystem::path(BM2_DATA_DIR) / file, dir.path() / "bm2" / file,
                                 std::filesystem::copy_options::overwrite_existing);
    rs.monarchTitleWord = "King";
    rs.players.front().purse = 1000;
    rs.players.front().vault = 2000;
    rs.players.front().retinue = 50;
    rs.players.push_back(newPlayer("gwen", "Gwen", true, false, false, "12/22/26"));
    rs.players.push_back(newPlayer("mordred", "Mordred", true, false, true, "12/22/26"));
    onDay(0);
  }

  // The day `offset` days after 22 December 2026.
  static CalendarDate calendarDay(int offset) {
    using namespace std::chrono;
    const year_month_day date{sys_days{year{2026} / December / 22} + days{offset}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
  }
  static std::string dayText(int offset) { return dateText(calendarDay(offset)); }
  static std::int16_t dayNumberOf(int offset) { return static_cast<std::int16_t>(dayNumber(dayText(offset))); }

  void onDay(int offset) {
    rs.today = dayText(offset);
    clock.date = calendarDay(offset);
  }

  // The next call is this noble's: the one playing goes back to the roll.
  void playAs(std::string_view name) {
    rs.players.push_back(rs.player);
    for (auto it = rs.players.begin(); it != rs.players.end(); ++it) {
      if (it->name != name) continue;
      rs.player = *it;
      rs.players.erase(it);
      break;
    }
    rs.monarch = MonarchRef::currentPlayer();
    for (std::size_t i = 0; i < rs.players.size(); ++i)
      if (isMonarch(rs.players[i])) rs.monarch = MonarchRef::tableEntry(i);
    rs.titleWord = std::string(titleWord(rs.player));
    rs.courtNotice = false;
    rs.leaving = false;
  }

  // Anyone in the kingdom, playing or not.
  Player& noble(std::string_view name) {
    if (rs.player.name == name) return rs.player;
    for (Player& other : rs.players)
      if (other.name == name) return other;
    throw std::logic_error("no such noble in the rig");
  }

  std::vector<DocketRecord> docket() { return *readDocket(rs); }
  std::vector<JudgmentRecord> judgments() { return *readJudgments(rs); }
  std::vector<PenaltyRecord> penalties() { return *readPenalties(rs); }
  std::vector<Message> letters() {
    const std::string bytes = dir.read("bm2/messages.bml");
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    std::vector<Message> all;
    RecordReader in(raw);
    while (in.remaining() >= kMessageSize) all.push_back(*decodeMessage(in));
    return all;
  }
  void putOnDocket(const std::vector<DocketRecord>& cases) { ASSERT_TRUE(rewriteDocket(rs, cases)); }
};

// 9/18/59, the day numbered 32767: the last day a court record holds above 0.
inline constexpr int kLastPositiveDay = 11958;

// A case Lady Gwen brought against Lord Mordred, filed on `filedOn`.
inline DocketRecord gwenAgainstMordred(int filedOn) {
  DocketRecord filed;
  filed.stageDay = CourtRig::dayNumberOf(filedOn);
  filed.accused = "lord mordred";
  filed.accuser = "Lady Gwen";
  filed.grievance = {"He stole my palfrey.", "", "", ""};
  return filed;
}

// The same case once the King has prosecuted it on `prosecutedOn`.
inline DocketRecord prosecuted(DocketRecord c, int prosecutedOn) {
  c.stageDay = CourtRig::dayNumberOf(prosecutedOn);
  c.voteDay = kProsecuted;
  c.statement = {"The palfrey is the crown's concern.", "", "", ""};
  return c;
}

// ... and once the accused has pleaded: the peers vote on `voteOn`.
inline DocketRecord pleaded(DocketRecord c, int voteOn, int guilty = 0, int innocent = 0) {
  c.voteDay = CourtRig::dayNumberOf(voteOn);
  c.defence = {"The palfrey followed me home.", "", "", ""};
  c.guiltyVotes = static_cast<std::int16_t>(guilty);
  c.innocentVotes = static_cast<std::int16_t>(innocent);
  return c;
}

}  // namespace bm2::testing
