#include "sysop/kingdom_keeper.h"

#include <cstdint>

#include "door/kingdom_hold.h"
#include "platform/file_journal.h"
#include "state/counties_file.h"
#include "state/record_codec.h"
#include "state/users_file.h"
#include "sysop/noble_search.h"

namespace bm2 {

bool KingdomKeeper::open() {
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

std::vector<ThugContract> KingdomKeeper::contracts() {
  const std::optional<std::vector<std::uint8_t>> bytes = files_.read(bm2_ / "thugs.bml");
  return bytes ? decodeThugsFile(*bytes) : std::vector<ThugContract>{};
}

std::optional<std::size_t> KingdomKeeper::find(std::string_view name) {
  NobleSearch search = findNoble(on_.nobles, name);
  if (!search.found) err_ << search.refusal << '\n';
  return search.found;
}

bool KingdomKeeper::save() {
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

}  // namespace bm2
