/*
 * Builds, questions and stores the record of one noble. A record starts in newPlayer or is read by
 * decodePlayer, and goes back to disk through encodePlayer; those last two must handle the same
 * fields in the same order and widths. The small functions between them derive their answers from
 * the Player passed in: titles from the flag bits, known squares from one column mask per row.
 */
#include "state/player.h"

#include <algorithm>

#include "text/text_utils.h"

namespace bm2 {
namespace {

constexpr std::size_t kBbsNameWidth = kMaxBbsNameLength + 1;
constexpr std::size_t kNameWidth = kMaxNameLength + 1;
constexpr std::size_t kDateWidth = 9;  // "12/31/99" and its NUL
constexpr std::size_t kKnownMapBytes = kRows * 4;

// bbsName, name, lastDate, location, seven 16-bit fields, purse, vault, map.
static_assert(kBbsNameWidth + kNameWidth + kDateWidth + kLocationWidth + 7 * 2 + 2 * 4 +
                  kKnownMapBytes ==
              kPlayerRecordSize);

constexpr int kNewRetinue = 20;
constexpr int kNewPurse = 300;
constexpr int kNewVault = 100;

}  // namespace

// With no NUL, find gives npos and the 30-character limit wins. Blanks are taken off after the
// cut, so one left at the cut's end goes too, and fitting a fitted name again changes nothing.
std::string fitBbsName(std::string_view callerName) {
  // The record's text field ends at a NUL, so the name it keeps does too.
  return withoutOuterBlanks(callerName.substr(0, std::min(callerName.find('\0'), kMaxBbsNameLength)));
}

Player newPlayer(std::string_view bbsName, std::string_view name, bool ansi, bool narrow,
                 bool male, std::string_view today) {
  Player player;
  player.bbsName = fitBbsName(bbsName);
  player.name = std::string(name.substr(0, kMaxNameLength));
  player.lastDate = std::string(today);
  player.location = kCamelot;
  player.retinue = kNewRetinue;
  player.purse = kNewPurse;
  player.vault = kNewVault;
  if (ansi) player.flags |= kAnsiFlag;
  if (narrow) player.flags |= kNarrowScreenFlag;
  if (male) player.flags |= kMaleFlag;
  // Camelot is M5, so this sets bit 12 of row 5.
  markKnown(player, kCamelot);
  return player;
}

bool isSet(const Player& player, std::uint16_t flag) { return (player.flags & flag) != 0; }

bool isMonarch(const Player& player) { return isSet(player, kMonarchFlag); }

bool dayBegunWithoutHim(const Player& player) { return isMonarch(player) && isSet(player, kWizardConsultedFlag); }

std::string_view titleWord(const Player& player) {
  const bool male = (player.flags & kMaleFlag) != 0;
  if (isMonarch(player)) return male ? "King" : "Queen";
  return male ? "Lord" : "Lady";
}

std::string formOfAddress(std::string_view title) {
  if (title == "King") return "Sire";
  if (title == "Queen") return "Your Majesty";
  return "m'" + std::string(title);
}

std::string titledName(const Player& player) {
  std::string titled(titleWord(player));
  titled += ' ';
  titled += player.name;
  return titled;
}

// The result points into `titled` and lasts only as long as that text. The blank is part of each
// prefix: "Queen Kay" gives "Kay", while "Queen" alone gives nothing.
std::string_view nameAfterTitle(std::string_view titled) {
  for (const std::string_view title : {"Lord ", "Lady ", "King ", "Queen "})
    if (titled.starts_with(title)) return titled.substr(title.size());
  return {};
}

// An untitled owner also yields an empty name, so without the first test a nameless noble would
// match "The Dragon".
bool heldUnderAnyTitle(std::string_view owner, std::string_view name) {
  return !name.empty() && nameAfterTitle(owner) == name;
}

std::int32_t worth(const Player& player) {
  // Unsigned sums wrap by definition, where signed overflow would be undefined. A new noble is
  // worth 20 * 20 + 300 + 100 = 800.
  const std::uint32_t sum = std::uint32_t{player.retinue} * 20u +
                            static_cast<std::uint32_t>(player.purse) +
                            static_cast<std::uint32_t>(player.vault) +
                            std::uint32_t{player.potions} * 25u;
  return static_cast<std::int32_t>(sum);
}

void markKnown(Player& player, Location square) {
  if (!square.isSquare()) return;
  player.knownMap.rows[static_cast<std::size_t>(square.row - '0')] |= 1u << (square.column - 'A');
}

bool isKnown(const Player& player, Location square) {
  if (!square.isSquare()) return false;
  const std::uint32_t mask = player.knownMap.rows[static_cast<std::size_t>(square.row - '0')];
  return (mask >> (square.column - 'A') & 1u) != 0;
}

std::uint32_t knownRow(const Player& player, int row) {
  if (row < 0 || row >= kRows) return 0;
  return player.knownMap.rows[static_cast<std::size_t>(row)];
}

void newDayReset(Player& player) {
  player.joustsToday = 0;
  player.movesUsed = 0;
  player.joustLosses = 0;
  // The complement is computed as an int, so the cast brings the mask back to 16 bits. Other
  // flags, such as a sentence or a contract, outlast the day; clearing the wizard bit also clears
  // the monarch's day-begun mark.
  player.flags &= static_cast<std::uint16_t>(~(kWizardConsultedFlag | kMonarchConsultedFlag));
}

void encodePlayer(RecordWriter& out, const Player& player) {
  out.text(player.bbsName, kBbsNameWidth);
  out.text(player.name, kNameWidth);
  out.text(player.lastDate, kDateWidth);
  writeLocation(out, player.location);
  out.u16(player.retinue);
  out.u16(player.potions);
  out.i16(player.charity);
  out.u16(player.flags);
  out.u16(player.movesUsed);
  out.u16(player.joustsToday);
  out.u16(player.joustLosses);
  out.i32(player.purse);
  out.i32(player.vault);
  for (const std::uint32_t row : player.knownMap.rows) out.u32(row);
}

std::optional<DecodedPlayer> decodePlayer(RecordReader& in) {
  DecodedPlayer decoded;
  Player& player = decoded.player;
  player.bbsName = in.text(kBbsNameWidth);
  player.name = in.text(kNameWidth);
  player.lastDate = in.text(kDateWidth);
  player.location = readLocation(in);
  player.retinue = in.u16();
  player.potions = in.u16();
  player.charity = in.i16();
  player.flags = in.u16();
  player.movesUsed = in.u16();
  player.joustsToday = in.u16();
  player.joustLosses = in.u16();
  player.purse = in.i32();
  player.vault = in.i32();
  for (std::uint32_t& row : player.knownMap.rows) row = in.u32();
  // Checked before the location: a failed read leaves that empty, and a short record would pass
  // for a misplaced noble.
  if (!in.ok()) return std::nullopt;
  // A noble standing nowhere would fall off every menu; Camelot takes him in.
  if (!player.location.isSquare()) {
    // An empty stored location gives "" here, so callers must test whether badLocation is set, not
    // its text.
    decoded.badLocation = player.location.text();
    player.location = kCamelot;
  }
  return decoded;
}

}  // namespace bm2
