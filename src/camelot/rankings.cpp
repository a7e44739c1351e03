#include "camelot/rankings.h"

#include <algorithm>
#include <utility>

#include "door/sysop_log.h"
#include "door/terminal.h"
#include "door/text_utils.h"
#include "state/users_load.h"

namespace bm2 {
namespace {

// A fief's owner must be longer than this to be credited: a title and a
// name of at least three letters.
constexpr std::size_t kShortestCreditedOwner = 7;
constexpr std::uint32_t kGoldPerKnight = 20;
// The bulletins list the monarch and the next nine.
constexpr std::size_t kBulletinLines = 10;
// The screen pauses after every sixteen lines.
constexpr std::size_t kLinesPerPage = 16;

constexpr std::string_view kHeader = "     PLAYER                (alias=*)   WEALTH      SITUATION     FIEFS\n";
constexpr std::string_view kRule = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~  ~~~~~~~~    ~~~~~~~~~~~    ~~~~~\n";

// Adds in 32 bits as the ranking always has: a fortune past 2^31 wraps.
std::int32_t addWrapping(std::int32_t wealth, std::uint32_t gain) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wealth) + gain);
}

std::uint32_t knightsWorth(std::int16_t guards) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(guards)) * kGoldPerKnight;
}

// The ranking with the monarch taken to the head, the rest in their order.
std::vector<WealthRank> monarchFirst(RunState& rs) {
  std::vector<WealthRank> ranks = rankByWealth(rs);
  const Player* crowned = &monarchRecord(rs);
  const auto at = std::find_if(ranks.begin(), ranks.end(), [&](const WealthRank& r) { return r.player == crowned; });
  if (at != ranks.end()) std::rotate(ranks.begin(), at, at + 1);
  return ranks;
}

std::string withoutFirstLineBreak(std::string name) {
  if (const auto at = name.find('\n'); at != std::string::npos) name.erase(at, 1);
  return name;
}

// One line of the list: titled name, alias mark, wealth, whereabouts, fiefs.
std::string rankLine(const WealthRank& rank) {
  const Player& noble = *rank.player;
  const bool alias = !similar(withoutFirstLineBreak(noble.name), withoutFirstLineBreak(noble.bbsName));
  const std::string titled = titledName(noble).substr(0, 36);
  return fill("%-36s %c  %6ld      %s      %2u\n",
              {titled, alias ? "*" : " ", static_cast<long>(rank.wealth),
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

}  // namespace

std::vector<WealthRank> rankByWealth(RunState& rs) {
  std::vector<WealthRank> ranks;
  ranks.reserve(rs.players.size() + 1);
  for (Player& other : rs.players) ranks.push_back({&other, worth(other), 0});
  ranks.push_back({&rs.player, worth(rs.player), 0});

  for (const County& county : rs.kingdom.counties) {
    if (!county.city || county.coord == kCamelot || county.city->owner.size() <= kShortestCreditedOwner) continue;
    for (WealthRank& rank : ranks) {
      if (titledName(*rank.player) != county.city->owner) continue;
      rank.wealth = addWrapping(rank.wealth, knightsWorth(county.guards));
      ++rank.fiefs;
      break;
    }
  }
  const Player* crowned = &monarchRecord(rs);
  if (const County* camelot = countyAt(rs.kingdom, kCamelot)) {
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
  const std::vector<WealthRank> ranks = monarchFirst(rs);
  clearScreen(rs);
  write(rs, "\n\n");
  setColour(rs, 12);
  writeCentred(rs, "ROYAL PECKING ORDER");
  write(rs, "\n");
  setColour(rs, 9);
  write(rs, kHeader);
  setColour(rs, 1);
  write(rs, kRule);
  setColour(rs, 14);
  bool pausedLast = false;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    write(rs, rankLine(ranks[i]));
    pausedLast = i > 0 && i % kLinesPerPage == 0;
    if (pausedLast) {
      pressAKey(rs);
      setColour(rs, 14);
    }
  }
  if (!pausedLast) pressAKey(rs);
}

Bulletins composeBulletins(RunState& rs) {
  const std::vector<WealthRank> ranks = monarchFirst(rs);
  Bulletins out;
  const auto both = [&](std::string_view text) {
    out.ansi += text;
    out.plain += text;
  };
  both("\n\n");
  out.ansi += "\033[0;1;31;40m";
  both("                                BRANDMERE TOP TEN\n\n");
  out.ansi += "\033[0;1;34;40m";
  both(kHeader);
  out.ansi += "\033[0;34;40m";
  both(kRule);
  out.ansi += "\033[0;1;33;40m";
  for (std::size_t i = 0; i < ranks.size() && i < kBulletinLines; ++i) both(rankLine(ranks[i]));
  out.ansi += "\033[0;37;40m";
  out.ansi = crlf(out.ansi);
  out.plain = crlf(out.plain);
  return out;
}

void writeBulletins(RunState& rs) {
  const Bulletins bulletins = composeBulletins(rs);
  const std::pair<const char*, const std::string*> files[] = {{"bm2stats.ans", &bulletins.ansi},
                                                              {"bm2stats.txt", &bulletins.plain}};
  for (const auto& [name, text] : files) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    if (!replaceFile(*rs.files, rs.home / name, bytes, rs.home / (std::string(name) + ".new")))
      logLine(rs, fill("Could not write %s", {upperCase(name)}));
  }
}

}  // namespace bm2
