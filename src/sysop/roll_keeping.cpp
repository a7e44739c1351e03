/*
 * Shows and prunes the roll of an installed kingdom through a KingdomKeeper, which opens it, finds
 * nobles by name and saves. Nobles live in two places, one in data.player and the others in
 * data.players, and data.monarch points at one of them, so a removal has to keep all three in
 * step. Records are told apart by address, while a city knows its owner only by titled name.
 * listRoll and showNoble only read the data; removeNoble changes it in memory, and its changes
 * reach the disk through keeper.save().
 */
#include "sysop/roll_keeping.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "text/text_utils.h"
#include "state/counties_file.h"
#include "state/fiefs.h"
#include "state/game_data.h"
#include "state/player.h"
#include "state/thug_contract.h"
#include "sysop/kingdom_keeper.h"

namespace bm2 {
namespace {

// Takes `noble`, who does not wear the crown, off the roll; the order of the
// others stands, and the last of them plays the departing caller's part.
void leaveTheRoll(GameData& data, const Player& noble) {
  // The noble must be a record inside `data`, since its place is found by address. In this case
  // the table must not be empty, because its last record moves into the vacant place; removeNoble
  // refuses an only noble beforehand.
  if (&noble == &data.player) {
    data.player = std::move(data.players.back());
    data.players.pop_back();
    // After pop_back the size equals the old index of the record that moved. With five in the
    // table the last was index 4 and the size is now 4, so a monarch at 4 has become the current
    // player.
    if (data.monarch == MonarchRef::tableEntry(data.players.size())) data.monarch = MonarchRef::currentPlayer();
    return;
  }
  const auto at = static_cast<std::size_t>(&noble - data.players.data());
  // Erasing shifts the later records down by one, so a monarch at index 3 is at 2 once index 1 has
  // left. From here on `noble` no longer refers to the departed record.
  data.players.erase(data.players.begin() + static_cast<std::ptrdiff_t>(at));
  if (data.monarch.holder == MonarchRef::Holder::kTable && data.monarch.index > at) --data.monarch.index;
}

std::string_view him(const Player& noble) { return isSet(noble, kMaleFlag) ? "him" : "her"; }

// The purse is widened before the addition, so the sum is made in 64 bits.
std::int64_t goldOf(const Player& noble) { return std::int64_t{noble.purse} + noble.vault; }

struct FlagWord {
  std::uint16_t flag;
  const char* word;
  bool againstThem = false;  // the words go on with "against him" or "against her"
  // On the monarch's record the bit means this instead; nothing when his
  // last call tells it already.
  std::optional<const char*> crownWord = std::nullopt;
};
// showNoble prints the flags in the order of this table.
constexpr FlagWord kFlagWords[] = {
    {kAnsiFlag, "ANSI"},
    {kNarrowScreenFlag, "narrow screen"},
    {kExpertModeFlag, "expert"},
    {kHighwaymenContractFlag, "highwaymen hired", true},
    {kCutpurseContractFlag, "a cutpurse hired", true},
    {kHighwaymenAmuletFlag, "amulet against highwaymen"},
    {kCutpurseAmuletFlag, "amulet against cutpurses"},
    {kWizardConsultedFlag, "wizard consulted", false, nullptr},
    {kMonarchConsultedFlag, "wizard consulted"},
    {kConfinedFlag, "confined to Camelot"},
    {kBanishedFlag, "banished from Camelot"},
};

// A subject's lastDate is his last call. The monarch's is the day the last
// new day began, which any caller's visit may begin: the mark it leaves on
// his record says that he has not called since.
std::string lastCall(const Player& noble) {
  if (noble.lastDate.empty()) return "never";
  if (dayBegunWithoutHim(noble))
    return "before " + noble.lastDate + " (the new day began without " + std::string(him(noble)) + ")";
  return noble.lastDate;
}

}  // namespace

int listRoll(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  const GameData& data = keeper.data();
  const Player* crowned = crownedRecord(data);
  const std::vector<const Player*> nobles = everyNoble(data);
  // The widths here must match those in the loop below. setw pads only the next item and does not
  // cut, so an overlong name pushes the rest of its row to the right.
  out << std::left << "  " << std::setw(31) << "BBS name" << std::setw(6) << "Title" << std::setw(31) << "Name"
      << std::right << std::setw(8) << "Knights" << std::setw(12) << "Gold" << std::setw(6) << "Fiefs"
      << "  Last call\n";
  // Both pointers reach into the same data, so comparing addresses marks the one crowned record
  // even if another noble shares its name.
  for (const Player* noble : nobles) {
    out << (noble == crowned ? "* " : "  ") << std::left << std::setw(31) << noble->bbsName << std::setw(6)
        << titleWord(*noble) << std::setw(31) << noble->name << std::right << std::setw(8) << noble->retinue
        << std::setw(12) << goldOf(*noble) << std::setw(6) << fiefsOf(data, *noble).size() << "  "
        << noble->lastDate << '\n';
  }
  out << nobles.size() << (nobles.size() == 1 ? " noble" : " nobles") << " on the roll; * wears the crown.\n";
  return 0;
}

int showNoble(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  const Player* found = keeper.find(name);
  if (!found) return 1;
  const GameData& data = keeper.data();
  const Player& noble = *found;
  const bool crowned = found == crownedRecord(data);
  out << titledName(noble) << (crowned ? ", wearing the crown" : "") << '\n'
      << "  BBS name:   " << noble.bbsName << '\n'
      << "  last call:  " << lastCall(noble) << ", " << noble.movesUsed << " moves used, " << noble.joustsToday
      << " jousts (" << noble.joustLosses << " lost)\n"
      << "  standing:   " << noble.location.text() << '\n'
      << "  knights:    " << noble.retinue << ", potions " << noble.potions << ", charity " << noble.charity << '\n'
      << "  gold:       " << noble.purse << " in the purse, " << noble.vault << " in the vault\n";
  std::string flags;
  for (const FlagWord& each : kFlagWords) {
    if (!(noble.flags & each.flag)) continue;
    // crownWord has three cases: left out, the monarch gets the usual word; set to text, that text
    // replaces it; set to a null pointer, the flag is passed over, which is why the word is tested
    // before use.
    const char* word = crowned && each.crownWord ? *each.crownWord : each.word;
    if (!word) continue;
    flags += (flags.empty() ? "" : ", ") + std::string(word);
    if (each.againstThem) flags += " against " + std::string(him(noble));
  }
  out << "  flags:      " << (flags.empty() ? "none" : flags) << '\n';

  const std::vector<const County*> fiefs = fiefsOf(data, noble);
  out << "  fiefs:      " << fiefs.size() << '\n';
  // The city is followed without a test, so fiefsOf must give only counties that have one.
  for (const County* fief : fiefs)
    out << "    " << fief->coord.text() << ' ' << fief->name << ": yields up to " << fullestYield(*fief->city)
        << " a day" << ((fief->city->cityFlags & kLeadersSparedFlag) != 0 ? "" : " (its leaders killed)") << ", coffers "
        << fief->city->coffers << ", guards " << fief->guards << '\n';

  // Lines are gathered first because their count is printed above them. A contract that is both
  // against this noble and hired by him gives two lines and counts twice.
  std::vector<std::string> lines;
  for (const ThugContract& contract : keeper.contracts()) {
    const char* band = contract.kind == 'c' ? "a cutpurse" : "highwaymen";
    // A negative strength means the contract is over, whatever its kind. Otherwise a cutpurse is
    // waiting and highwaymen show their number: 12 reads "12 standing".
    const std::string state =
        contract.strength < 0 ? "done" : (contract.kind == 'c' ? "waiting" : std::to_string(contract.strength) + " standing");
    if (isAgainst(contract, noble))
      lines.push_back("    " + std::string(band) + " against " + std::string(him(noble)) + ", hired by " + contract.hirer + " on " +
                      contract.date + " (" + state + ")");
    if (isHiredBy(contract, noble))
      lines.push_back("    " + std::string(band) + " hired by " + std::string(him(noble)) + " against " + contract.target + " on " +
                      contract.date + " (" + state + ")");
  }
  out << "  contracts:  " << lines.size() << '\n';
  for (const std::string& line : lines) out << line << '\n';
  return 0;
}

int removeNoble(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  Player* found = keeper.find(name);
  if (!found) return 1;
  GameData& data = keeper.data();
  // A copy, because leaveTheRoll overwrites or shifts the record `found` points at, and the names
  // are needed afterwards.
  const Player noble = *found;
  if (found == crownedRecord(data)) {
    err << titledName(noble) << " wears the crown and cannot be removed; the crown passes by overthrow or "
                                "abdication.\n";
    return 1;
  }
  // With an empty table the noble is data.player, and leaveTheRoll would find no last record to
  // put in his place.
  if (data.players.empty()) {
    err << titledName(noble) << " is the only noble on the roll and cannot be removed.\n";
    return 1;
  }
  // Another record may still be his by name (a caller with two records):
  // his cities are left to nobody only when no one else holds them by it.
  leaveTheRoll(data, *found);
  const std::string holder = titledName(noble);
  const std::vector<const Player*> nobles = everyNoble(std::as_const(data));
  // The title is part of the comparison, as it is in a city's owner: another "Lady Guinevere"
  // keeps the cities, a Guinevere under a different title does not.
  const bool nameLivesOn = std::any_of(nobles.begin(), nobles.end(),
                                       [&](const Player* other) { return titledName(*other) == holder; });
  std::size_t freed = 0;
  if (!nameLivesOn) {
    for (County& county : data.kingdom.counties) {
      if (county.city && county.city->owner == holder) {
        county.city->owner.clear();
        ++freed;
      }
    }
  }
  // The roll and the owners are both settled before this one save, so what is written agrees.
  if (!keeper.save()) return 1;
  out << holder << " (" << noble.bbsName << ") has left the roll; " << freed
      << (freed == 1 ? " city is" : " cities are") << " now held by nobody. The old files are kept as users.bak and "
      << "counties.bak.\n";
  return 0;
}

}  // namespace bm2
