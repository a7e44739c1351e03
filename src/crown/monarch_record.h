#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "state/record_codec.h"

namespace bm2 {

// Widths of one coronation in bm2/monarchs.bml, terminators included.
inline constexpr std::size_t kMonarchNameWidth = 38;  // "Queen " and a 30-character name
inline constexpr std::size_t kCrownedWidth = 10;      // M/D/YY
inline constexpr std::size_t kMonarchRecordSize = kMonarchNameWidth + kCrownedWidth;
static_assert(kMonarchRecordSize == 48);

// One coronation on the roll of rulers: who was crowned, and on what day.
struct MonarchRecord {
  std::string name;     // the new ruler's titled name, "King Gawain"
  std::string crowned;  // the date text of the coronation, M/D/YY
  friend bool operator==(const MonarchRecord&, const MonarchRecord&) = default;
};

// Writes one 48-byte record; a text too long for its field is cut so that
// its terminator always fits.
void encodeMonarch(RecordWriter& out, const MonarchRecord& record);
// Reads one 48-byte record; nothing when the bytes end inside it.
std::optional<MonarchRecord> decodeMonarch(RecordReader& in);
// Every whole record of the roll, in order of coronation; a piece of a
// record at the end is left out.
std::vector<MonarchRecord> decodeMonarchsFile(std::span<const std::uint8_t> bytes);

// Adds the crowning of the RunState's monarch (his titled name, today's
// date) to the end of bm2/monarchs.bml, creating the roll when there is
// none. When it cannot be written the change of ruler still stands: the
// failure goes to the sysop log and false comes back.
bool recordCoronation(RunState& rs);

// The roll of rulers, oldest coronation first; empty when there is no roll
// yet. A roll that cannot be read is logged and read as empty.
std::vector<MonarchRecord> readRulersRoll(RunState& rs);

}  // namespace bm2
