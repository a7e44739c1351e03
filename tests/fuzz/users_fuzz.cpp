// The users file: whatever it holds, what the game reads saves and reads
// back as the same roll, and a second save changes nothing.

#include "fuzz/fuzz_target.h"
#include "state/record_codec.h"
#include "state/users_file.h"

using namespace bm2;

BM2_FUZZ_HARNESS(users) {
  // The caller is the first record's noble when the input's last byte is
  // odd, so that both a known caller and a newcomer are read.
  std::string caller = "NOBODY ON THE ROLL";
  if (input.size() >= kPlayerRecordSize && (input.back() & 1)) {
    const std::string_view name = fuzz::asText(input.first(30));
    caller = std::string(name.substr(0, name.find('\0')));
  }
  const UsersFileLoad first = decodeUsersFile(input, caller);
  if (first.error == UsersFileError::kNone) {
    fuzz::require(first.roll.playerCount() <= kMaxPlayers, "more players than the roll holds were let in");
    const Player* monarch = first.roll.monarchRecord();
    fuzz::require(monarch && isMonarch(*monarch), "the monarch named is no record with the crown");
  }
  const std::vector<std::uint8_t> saved = encodeUsersFile(first.roll);
  fuzz::require(saved.size() == first.roll.playerCount() * kPlayerRecordSize, "a saved roll is not whole records");
  const UsersFileLoad again = decodeUsersFile(saved, caller);
  fuzz::require(again.roll.current == first.roll.current, "the caller's record changed on its way through a save");
  fuzz::require(again.roll.table == first.roll.table, "the other records changed on their way through a save");
  fuzz::require(again.error == first.error || first.error == UsersFileError::kNoMonarch,
                "a saved roll reads with another error");
  RecordReader records(saved);
  while (records.remaining() > 0) {
    const std::optional<DecodedPlayer> record = decodePlayer(records);
    fuzz::require(record && !record->badLocation, "a saved record still needs repair");
  }
  fuzz::require(encodeUsersFile(again.roll) == saved, "a second save changed the file");
}
