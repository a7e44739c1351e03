// The roll of rulers: every whole coronation is read as plain text that fits
// its field, and writes back as itself.

#include "crown/monarch_record.h"
#include "fuzz/fuzz_target.h"
#include "sysop/source_text.h"

using namespace bm2;

BM2_FUZZ_HARNESS(monarchs) {
  const std::vector<MonarchRecord> roll = decodeMonarchsFile(input);
  fuzz::require(roll.size() == input.size() / kMonarchRecordSize, "a whole coronation was left unread");
  std::vector<std::uint8_t> saved;
  RecordWriter out(saved);
  for (const MonarchRecord& record : roll) {
    fuzz::require(record.name.size() < kMonarchNameWidth && record.crowned.size() < kCrownedWidth,
                  "a text too long for its field");
    fuzz::require(isPlainText(record.name) && isPlainText(record.crowned), "a ruler unfit to show");
    encodeMonarch(out, record);
  }
  fuzz::require(decodeMonarchsFile(saved) == roll, "a coronation changed on its way through the roll");
}
