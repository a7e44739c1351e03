/*
 * Gives the sysop's commands one way to read, search and rewrite a kingdom. A command that changes
 * it calls open(), which takes the hold, settles an interrupted change and reads; it then edits
 * data_, often through the pointer from find(), and calls save(). A command that only looks may
 * call read() alone.
 */
#include "sysop/kingdom_keeper.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "door/kingdom_hold.h"
#include "platform/file_journal.h"
#include "platform/files.h"
#include "state/counties_file.h"
#include "state/kingdom_files.h"
#include "sysop/noble_search.h"

namespace bm2 {

bool kingdomInstalled(const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ignored;
  // The error is dropped, so a folder that cannot be examined counts as holding no kingdom.
  if (std::filesystem::exists(dir / "bm2" / "users.bml", ignored)) return true;
  err << "No kingdom in " << (dir / "bm2").string() << "; init sets one up.\n";
  return false;
}

std::optional<std::vector<std::uint8_t>> kingdomFileBytes(const std::filesystem::path& file, std::ostream& err) {
  std::error_code ignored;
  // An empty vector and nullopt are different answers: the first means nothing was ever recorded,
  // the second a failure the command should stop on.
  if (!std::filesystem::exists(file, ignored)) return std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(file);
  if (!bytes) err << file.string() << " cannot be read.\n";
  return bytes;
}

bool KingdomKeeper::open() {
  // The hold comes first because the recovery below may change files, which must not happen under
  // a running game.
  if (!files_.holdAlone(bm2_ / kInUseFile)) {
    err_ << "A caller is playing in " << bm2_.string() << " now; try again when the door is free.\n";
    return false;
  }
  // A change a crash cut short is finished or dropped before anything is read.
  recoverFileChanges(files_, bm2_);
  return read();
}

bool KingdomKeeper::read() {
  KingdomFiles read = readKingdomFiles(files_, bm2_);
  switch (read.problem) {
    case KingdomFiles::Problem::kUsersUnreadable:
    case KingdomFiles::Problem::kCountiesUnreadable:
      err_ << "No kingdom in " << bm2_.string() << ": "
           << (read.problem == KingdomFiles::Problem::kUsersUnreadable ? "users.bml" : "counties.bml")
           << " cannot be read.\n";
      return false;
    case KingdomFiles::Problem::kRealmDamaged:
    case KingdomFiles::Problem::kEmptyRoll:
      err_ << (read.problem == KingdomFiles::Problem::kEmptyRoll ? "users.bml" : "counties.bml") << " in "
           << bm2_.string() << " is damaged; brandmere-sysop check says how.\n";
      return false;
    case KingdomFiles::Problem::kNone:
      break;
  }
  // Reached only when the read succeeded, so a failed read leaves the earlier data_ as it was.
  data_ = std::move(read.data);
  return true;
}

std::vector<ThugContract> KingdomKeeper::contracts() {
  const std::optional<std::vector<std::uint8_t>> bytes = files_.read(bm2_ / "thugs.bml");
  // Missing and unreadable both give an empty list here, and nothing is said on err_.
  return bytes ? decodeThugsFile(*bytes) : std::vector<ThugContract>{};
}

Player* KingdomKeeper::find(std::string_view name) {
  // The search returns an index into this list, so both vectors must keep the same order. The
  // pointer handed back leads into data_: edits through it are what save() writes, and a later
  // read() makes it stale.
  const std::vector<Player*> nobles = everyNoble(data_);
  const NobleSearch search = findNoble(std::vector<const Player*>(nobles.begin(), nobles.end()), name);
  if (!search.found) {
    err_ << search.refusal << '\n';
    return nullptr;
  }
  return nobles[*search.found];
}

bool KingdomKeeper::save() {
  const std::vector<FileChange> changes = {
      FileChange::replace("counties.bml", encodeCountiesFile(data_.kingdom)).keeping("counties.bak"),
      FileChange::replace("users.bml", usersFileBytes(data_)).keeping("users.bak"),
  };
  if (changeFilesTogether(files_, bm2_, changes) == FileChangeOutcome::kUnchanged) {
    err_ << "The kingdom in " << bm2_.string() << " could not be written; its old files stand.\n";
    return false;
  }
  return true;
}

}  // namespace bm2
