#include "camelot/rankings.h"

#include <algorithm>
#include <utility>

#include "crown/monarch_record.h"
#include "text/dates.h"
#include "door/line_width.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "state/fiefs.h"
#include "state/roll.h"

namespace bm2 {
namespace {

constexpr std::uint32_t kGoldPerKnight = 20;
// The bulletins list the monarch and the next nine.
constexpr std::size_t kBulletinLines = 10;
// The screen pauses after every sixteen lines.
constexpr std::size_t kLinesPerPage = 16;

// A table as it stands on one width of screen: its heading lines and the
// row every entry fills. A name is cut to its room; on a narrow screen a
// figure wider than its column takes its extra room from the name, so that
// every figure still ends under its heading.
struct TableLayout {
  std::string_view heading;
  std::string_view rule;
  std::string_view row;
  std::size_t nameRoom;
  std::size_t figureRoom;
};

// The ranking: titled name, alias mark, wealth, whereabouts, fiefs.
constexpr TableLayout kWideRanking{
    "     PLAYER                (alias=*)   WEALTH      SITUATION     FIEFS\n",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~    ~~~~~\n", "%s %c  %6s      %s      %2u\n",
    36, 0};
constexpr TableLayout kNarrowRanking{"PLAYER (alias=*) WEALTH  SITUATION FIEFS\n",
                                     "~~~~~~~~~~~~~~~~ ~~~~~~  ~~~~~~~~~ ~~~~~\n", "%s%c %7s  %s%5u\n", 14, 7};

// The roll of rulers: name, coronation, days of the reign.
constexpr TableLayout kWideRulers{
    "                                      Coronation    Length of\n"
    "     Monarch's Name                      Date      Reign (Days)\n",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~~\n", "%s   %8s         %3d\n", 37, 0};
constexpr TableLayout kNarrowRulers{"                Coronation Length of\n"
                                    "Monarch's Name        Date Reign (Days)\n",
                                    "~~~~~~~~~~~~~~~ ~~~~~~~~~~ ~~~~~~~~~~~~\n", "%s %10s %11d\n", 15, 0};

const TableLayout& rankingFor(const RunState& rs) { return narrowLine(rs) ? kNarrowRanking : kWideRanking; }
const TableLayout& rulersFor(const RunState& rs) { return narrowLine(rs) ? kNarrowRulers : kWideRulers; }

// The name as the row has room for it beside a figure of `figure`
// characters: cut, and filled with blanks to its room.
std::string nameInRoom(const TableLayout& layout, std::string_view name, std::size_t figure) {
  const std::size_t spill = layout.figureRoom != 0 && figure > layout.figureRoom ? figure - layout.figureRoom : 0;
  const std::size_t room = layout.nameRoom - std::min(spill, layout.nameRoom);
  std::string cut(name.substr(0, room));
  cut.resize(room, ' ');
  return cut;
}

// The rulers' roll pauses after every fourteen coronations read.
constexpr std::size_t kRulersPerPage = 14;

// Adds in 32 bits as the ranking always has: a fortune past 2^31 wraps.
std::int32_t addWrapping(std::int32_t wealth, std::uint32_t gain) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wealth) + gain);
}

std::uint32_t knightsWorth(std::int16_t guards) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(guards)) * kGoldPerKnight;
}

std::string withoutFirstLineBreak(std::string name) {
  if (const auto at = name.find('\n'); at != std::string::npos) name.erase(at, 1);
  return name;
}

// One line of the list: titled name, alias mark, wealth, whereabouts, fiefs.
std::string rankLine(const TableLayout& layout, const WealthRank& rank) {
  const Player& noble = *rank.player;
  const bool alias = playsUnderAlias(noble);
  const std::string wealth = std::to_string(rank.wealth);
  return fill(layout.row, {nameInRoom(layout, titledName(noble), wealth.size()), alias ? "*" : " ", wealth,
                           noble.location == kCamelot ? "In Camelot" : "Questing  ", static_cast<unsigned>(rank.fiefs)});
}

// Text mode: every line break goes out as CR LF.
std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void rulersHeading(RunState& rs, std::string_view title) {
  write(rs, "\n");
  setColour(rs, 12);
  writeCentred(rs, title);
  write(rs, "\n");
  const TableLayout& layout = rulersFor(rs);
  setColour(rs, 9);
  write(rs, layout.heading);
  setColour(rs, 1);
  write(rs, layout.rule);
  setColour(rs, 14);
}

void rulerLine(RunState& rs, const MonarchRecord& ruler, int reign) {
  const TableLayout& layout = rulersFor(rs);
  writeFormatted(rs, layout.row, {nameInRoom(layout, ruler.name, 0), ruler.crowned.substr(0, 8), reign});
}

}  // namespace

std::vector<WealthRank> peckingOrder(GameData& data) {
  std::vector<WealthRank> ranks = rankByWealth(data);
  const Player* crowned = &monarchRecord(data);
  const auto at = std::find_if(ranks.begin(), ranks.end(), [&](const WealthRank& r) { return r.player == crowned; });
  if (at != ranks.end()) std::rotate(ranks.begin(), at, at + 1);
  return ranks;
}

bool playsUnderAlias(const Player& noble) {
  return !similar(withoutFirstLineBreak(noble.name), withoutFirstLineBreak(noble.bbsName));
}

std::vector<WealthRank> rankByWealth(GameData& data) {
  std::vector<WealthRank> ranks;
  for (Player* noble : everyNoble(data)) {
    WealthRank rank{noble, worth(*noble), 0};
    for (const County* fief : fiefsOf(data, *noble)) {
      rank.wealth = addWrapping(rank.wealth, knightsWorth(fief->guards));
      ++rank.fiefs;
    }
    ranks.push_back(rank);
  }
  const Player* crowned = &monarchRecord(data);
  if (const County* camelot = countyAt(data.kingdom, kCamelot)) {
    for (WealthRank& rank : ranks) {
      if (rank.player != crowned) continue;
      rank.wealth = addWrapping(rank.wealth, knightsWorth(camelot->guards));
      break;
    }
  }

  // The kingdom's own exchange sort: equal fortunes do not keep their order.
  for (std::size_t j = 0; j + 1 < ranks.size(); ++j)
    for (std::size_t k = j + 1; k < ranks.size(); ++k)
      if (ranks[k].wealth > ranks[j].wealth) std::swap(ranks[j], ranks[k]);
  return ranks;
}

void showRankings(RunState& rs) {
  const std::vector<WealthRank> ranks = peckingOrder(rs);
  clearScreen(rs);
  write(rs, "\n\n");
  setColour(rs, 12);
  writeCentred(rs, "ROYAL PECKING ORDER");
  write(rs, "\n");
  const TableLayout& layout = rankingFor(rs);
  setColour(rs, 9);
  write(rs, layout.heading);
  setColour(rs, 1);
  write(rs, layout.rule);
  setColour(rs, 14);
  bool pausedLast = false;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    write(rs, rankLine(layout, ranks[i]));
    pausedLast = i > 0 && i % kLinesPerPage == 0;
    if (pausedLast) {
      pressAKey(rs);
      setColour(rs, 14);
    }
  }
  if (!pausedLast) pressAKey(rs);
}

int reignLength(std::span<const MonarchRecord> roll, std::size_t i, std::string_view today) {
  return daysBetween(roll[i].crowned, i + 1 < roll.size() ? std::string_view(roll[i + 1].crowned) : today);
}

void showRulers(RunState& rs) {
  const std::vector<MonarchRecord> rulers = readRulersRoll(rs);
  clearScreen(rs);
  rulersHeading(rs, "RULERS of CAMELOT");
  if (rulers.empty()) {
    write(rs, "No true king or queen has yet ascended the throne!\n\n");
    pressAKey(rs);
    setColour(rs, 15);
    return;
  }
  // Each reign is told once the next coronation has been read, which ends it.
  for (std::size_t read = 1; read <= rulers.size(); ++read) {
    if (read > 1) rulerLine(rs, rulers[read - 2], reignLength(rulers, read - 2, rs.today));
    if (read % kRulersPerPage == 0) {
      pressAKey(rs);
      clearScreen(rs);
      rulersHeading(rs, "RULERS of CAMELOT (continued)");
    }
  }
  rulerLine(rs, rulers.back(), reignLength(rulers, rulers.size() - 1, rs.today));
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
}

Bulletins composeBulletins(GameData& data) {
  const std::vector<WealthRank> ranks = peckingOrder(data);
  Bulletins out;
  const auto both = [&](std::string_view text) {
    out.ansi += text;
    out.plain += text;
  };
  both("\n\n");
  out.ansi += "\033[0;1;31;40m";
  both("                                BRANDMERE TOP TEN\n\n");
  out.ansi += "\033[0;1;34;40m";
  // The bulletins are read on the BBS's own screens, 80 columns wide.
  both(kWideRanking.heading);
  out.ansi += "\033[0;34;40m";
  both(kWideRanking.rule);
  out.ansi += "\033[0;1;33;40m";
  for (std::size_t i = 0; i < ranks.size() && i < kBulletinLines; ++i) both(rankLine(kWideRanking, ranks[i]));
  out.ansi += "\033[0;37;40m";
  out.ansi = crlf(out.ansi);
  out.plain = crlf(out.plain);
  return out;
}

std::vector<std::string> writeBulletinFiles(FileLayer& files, const std::filesystem::path& home,
                                            const Bulletins& bulletins) {
  const std::pair<const char*, const std::string*> texts[] = {{"bm2stats.ans", &bulletins.ansi},
                                                              {"bm2stats.txt", &bulletins.plain}};
  std::vector<std::string> unwritten;
  for (const auto& [name, text] : texts) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    if (!replaceFile(files, home / name, bytes, home / (std::string(name) + ".new"))) unwritten.emplace_back(name);
  }
  return unwritten;
}

void writeBulletins(RunState& rs) {
  for (const std::string& name : writeBulletinFiles(*rs.files, rs.home, composeBulletins(rs)))
    logLine(rs, fill("Could not write %s", {upperCase(name)}));
}

}  // namespace bm2
