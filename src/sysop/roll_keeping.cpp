#include "sysop/roll_keeping.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_journal.h"
#include "platform/file_layer.h"
#include "door/kingdom_hold.h"
#include "text/text_utils.h"
#include "state/counties_file.h"
#include "state/player.h"
#include "state/record_codec.h"
#include "state/thug_contract.h"

namespace bm2 {
namespace {

// The kingdom's two files as the sysop's tool reads them: every noble in
// file order (the game's roll puts the caller apart, which a tool has no
// use for), and the realm.
struct KingdomOnDisk {
  std::vector<Player> nobles;
  std::optional<std::size_t> monarch;  // the last record that wears the crown, as the game takes it
  Kingdom kingdom;
};

class KingdomKeeper {
 public:
  KingdomKeeper(const std::filesystem::path& dir, std::ostream& err) : bm2_(dir / "bm2"), err_(err) {}

  // Holds the kingdom and reads it; false (and said why) when a run holds it
  // or its files cannot be read.
  bool open() {
    if (!files_.holdAlone(bm2_ / kInUseFile)) {
      err_ << "A caller is playing in " << bm2_.string() << " now; try again when the door is free.\n";
      return false;
    }
    // A change a crash cut short is finished or dropped before anything is read.
    recoverFileChanges(files_, bm2_);
    const std::optional<std::vector<std::uint8_t>> users = files_.read(bm2_ / "users.bml");
    const std::optional<std::vector<std::uint8_t>> counties = files_.read(bm2_ / "counties.bml");
    if (!users || !counties) {
      err_ << "No kingdom in " << bm2_.string() << ": " << (users ? "counties.bml" : "users.bml")
           << " cannot be read.\n";
      return false;
    }
    RecordReader in(*users);
    while (in.remaining() >= kPlayerRecordSize) {
      std::optional<DecodedPlayer> decoded = decodePlayer(in);
      if (!decoded) break;
      if (isMonarch(decoded->player)) on_.monarch = on_.nobles.size();
      on_.nobles.push_back(std::move(decoded->player));
    }
    CountiesFileLoad realm = decodeCountiesFile(*counties);
    if (realm.error != CountiesFileError::kNone) {
      err_ << "counties.bml in " << bm2_.string() << " is damaged; brandmere-sysop check says how.\n";
      return false;
    }
    on_.kingdom = std::move(realm.kingdom);
    return true;
  }

  KingdomOnDisk& onDisk() { return on_; }
  std::vector<ThugContract> contracts() {
    const std::optional<std::vector<std::uint8_t>> bytes = files_.read(bm2_ / "thugs.bml");
    return bytes ? decodeThugsFile(*bytes) : std::vector<ThugContract>{};
  }

  // The noble a sysop means by `name` (his BBS name, his kingdom name, or
  // that name with his title, "Lady Guinevere"), or nothing, having named
  // the closest ones on the roll. A name as it stands is taken before a
  // titled one: a noble may be called "Lady Jane" without being a Lady.
  std::optional<std::size_t> find(std::string_view name) {
    for (std::size_t i = on_.nobles.size(); i-- > 0;) {
      const Player& noble = on_.nobles[i];
      if (equalsIgnoringCase(noble.bbsName, name) || equalsIgnoringCase(noble.name, name)) return i;
    }
    for (std::size_t i = on_.nobles.size(); i-- > 0;)
      if (equalsIgnoringCase(titledName(on_.nobles[i]), name)) return i;
    err_ << "Nobody on the roll is called " << name << ".";
    std::vector<std::pair<long, const Player*>> likeness;
    for (const Player& noble : on_.nobles)
      likeness.emplace_back(std::max({nameScore(name, noble.bbsName), nameScore(name, noble.name),
                                      nameScore(name, titledName(noble))}),
                            &noble);
    std::stable_sort(likeness.begin(), likeness.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string closest;
    for (std::size_t i = 0; i < likeness.size() && i < 3 && likeness[i].first > 0; ++i)
      closest += (closest.empty() ? "" : ", ") + likeness[i].second->bbsName + " (" + likeness[i].second->name + ")";
    if (!closest.empty()) err_ << " The closest: " << closest << ".";
    err_ << '\n';
    return std::nullopt;
  }

  // Writes both files back together: after a crash at any instant the
  // kingdom is the old one or the new one, never a noble gone with his
  // cities still held in his name. The old files stay as the backups.
  bool save() {
    Roll roll;
    roll.table = on_.nobles;
    if (on_.monarch) roll.monarch = MonarchRef::tableEntry(*on_.monarch);
    const std::vector<FileChange> changes = {
        FileChange::replace("counties.bml", encodeCountiesFile(on_.kingdom)).keeping("counties.bak"),
        FileChange::replace("users.bml", encodeUsersFile(roll)).keeping("users.bak"),
    };
    if (changeFilesTogether(files_, bm2_, changes) == FileChangeOutcome::kUnchanged) {
      err_ << "The kingdom in " << bm2_.string() << " could not be written; its old files stand.\n";
      return false;
    }
    return true;
  }

 private:
  PosixFileLayer files_;
  std::filesystem::path bm2_;
  std::ostream& err_;
  KingdomOnDisk on_;
};

// The cities a noble holds as his own; Camelot, held in the crown's name,
// is the seat of the realm and no one's fief.
std::vector<const County*> fiefsOf(const Kingdom& kingdom, const Player& noble) {
  const std::string holder = titledName(noble);
  std::vector<const County*> fiefs;
  for (int index = 0; index < kSquareCount; ++index) {
    const County& county = kingdom.counties[index];
    if (index != kCamelotIndex && county.city && county.city->owner == holder) fiefs.push_back(&county);
  }
  return fiefs;
}

std::string_view him(const Player& noble) { return isSet(noble, kMaleFlag) ? "him" : "her"; }

std::int64_t goldOf(const Player& noble) { return std::int64_t{noble.purse} + noble.vault; }

struct FlagWord {
  std::uint16_t flag;
  const char* word;
  bool againstThem = false;  // the words go on with "against him" or "against her"
};
constexpr FlagWord kFlagWords[] = {
    {kAnsiFlag, "ANSI"},
    {kNarrowScreenFlag, "narrow screen"},
    {kExpertModeFlag, "expert"},
    {kHighwaymenContractFlag, "highwaymen hired", true},
    {kCutpurseContractFlag, "a cutpurse hired", true},
    {kHighwaymenAmuletFlag, "amulet against highwaymen"},
    {kCutpurseAmuletFlag, "amulet against cutpurses"},
    {kWizardConsultedFlag, "wizard consulted"},
    {kConfinedFlag, "confined to Camelot"},
    {kBanishedFlag, "banished from Camelot"},
};

}  // namespace

int listRoll(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  const KingdomOnDisk& on = keeper.onDisk();
  out << std::left << "  " << std::setw(31) << "BBS name" << std::setw(6) << "Title" << std::setw(31) << "Name"
      << std::right << std::setw(8) << "Knights" << std::setw(12) << "Gold" << std::setw(6) << "Fiefs"
      << "  Last call\n";
  for (std::size_t i = 0; i < on.nobles.size(); ++i) {
    const Player& noble = on.nobles[i];
    out << (i == on.monarch ? "* " : "  ") << std::left << std::setw(31) << noble.bbsName << std::setw(6)
        << titleWord(noble) << std::setw(31) << noble.name << std::right << std::setw(8) << noble.retinue
        << std::setw(12) << goldOf(noble) << std::setw(6) << fiefsOf(on.kingdom, noble).size() << "  "
        << noble.lastDate << '\n';
  }
  out << on.nobles.size() << (on.nobles.size() == 1 ? " noble" : " nobles") << " on the roll; * wears the crown.\n";
  return 0;
}

int showNoble(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err) {
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  const std::optional<std::size_t> at = keeper.find(name);
  if (!at) return 1;
  const KingdomOnDisk& on = keeper.onDisk();
  const Player& noble = on.nobles[*at];
  out << titledName(noble) << (at == on.monarch ? ", wearing the crown" : "") << '\n'
      << "  BBS name:   " << noble.bbsName << '\n'
      << "  last call:  " << noble.lastDate << ", " << noble.movesUsed << " moves used, " << noble.joustsToday
      << " jousts (" << noble.joustLosses << " lost)\n"
      << "  standing:   " << noble.location.text() << '\n'
      << "  knights:    " << noble.retinue << ", potions " << noble.potions << ", charity " << noble.charity << '\n'
      << "  gold:       " << noble.purse << " in the purse, " << noble.vault << " in the vault\n";
  std::string flags;
  for (const FlagWord& each : kFlagWords) {
    if (!(noble.flags & each.flag)) continue;
    flags += (flags.empty() ? "" : ", ") + std::string(each.word);
    if (each.againstThem) flags += " against " + std::string(him(noble));
  }
  out << "  flags:      " << (flags.empty() ? "none" : flags) << '\n';

  const std::vector<const County*> fiefs = fiefsOf(on.kingdom, noble);
  out << "  fiefs:      " << fiefs.size() << '\n';
  for (const County* fief : fiefs)
    out << "    " << fief->coord.text() << ' ' << fief->name << ": yields up to " << fullestYield(*fief->city)
        << " a day" << ((fief->city->cityFlags & kLeadersSparedFlag) != 0 ? "" : " (its leaders killed)") << ", coffers "
        << fief->city->coffers << ", guards " << fief->guards << '\n';

  const std::string holder = titledName(noble);
  std::vector<std::string> lines;
  for (const ThugContract& contract : keeper.contracts()) {
    const char* band = contract.kind == 'c' ? "a cutpurse" : "highwaymen";
    const std::string state =
        contract.strength < 0 ? "done" : (contract.kind == 'c' ? "waiting" : std::to_string(contract.strength) + " standing");
    if (contract.target == noble.name)
      lines.push_back("    " + std::string(band) + " against " + std::string(him(noble)) + ", hired by " + contract.hirer + " on " +
                      contract.date + " (" + state + ")");
    if (contract.hirer == holder)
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
  const std::optional<std::size_t> at = keeper.find(name);
  if (!at) return 1;
  KingdomOnDisk& on = keeper.onDisk();
  const Player noble = on.nobles[*at];
  if (at == on.monarch) {
    err << titledName(noble) << " wears the crown and cannot be removed; the crown passes by overthrow or "
                                "abdication.\n";
    return 1;
  }
  // Another record may still be his by name (a caller with two records):
  // his cities are left to nobody only when no one else holds them by it.
  on.nobles.erase(on.nobles.begin() + static_cast<std::ptrdiff_t>(*at));
  if (on.monarch && *on.monarch > *at) --*on.monarch;
  const std::string holder = titledName(noble);
  const bool nameLivesOn = std::any_of(on.nobles.begin(), on.nobles.end(),
                                       [&](const Player& other) { return titledName(other) == holder; });
  std::size_t freed = 0;
  if (!nameLivesOn) {
    for (County& county : on.kingdom.counties) {
      if (county.city && county.city->owner == holder) {
        county.city->owner.clear();
        ++freed;
      }
    }
  }
  if (!keeper.save()) return 1;
  out << holder << " (" << noble.bbsName << ") has left the roll; " << freed
      << (freed == 1 ? " city is" : " cities are") << " now held by nobody. The old files are kept as users.bak and "
      << "counties.bak.\n";
  return 0;
}

}  // namespace bm2
