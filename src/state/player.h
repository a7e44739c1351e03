#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/location.h"
#include "state/record_codec.h"

namespace bm2 {

// The player's flag bits. The three highest bits are never set.
inline constexpr std::uint16_t kAnsiFlag = 0x0001;                // terminal takes ANSI colour
inline constexpr std::uint16_t kNarrowScreenFlag = 0x0002;        // 40-character lines
inline constexpr std::uint16_t kMaleFlag = 0x0004;                // Lord or King
inline constexpr std::uint16_t kMonarchFlag = 0x0008;             // wears the crown
inline constexpr std::uint16_t kExpertModeFlag = 0x0010;          // one-line menus
inline constexpr std::uint16_t kHighwaymenContractFlag = 0x0020;  // highwaymen hired against him
inline constexpr std::uint16_t kCutpurseContractFlag = 0x0040;    // a cutpurse hired against him
inline constexpr std::uint16_t kHighwaymenAmuletFlag = 0x0080;    // wizard's amulet against highwaymen
inline constexpr std::uint16_t kCutpurseAmuletFlag = 0x0100;      // wizard's amulet against cutpurses
inline constexpr std::uint16_t kWizardConsultedFlag = 0x0200;     // wizard seen today (monarch: day not begun)
inline constexpr std::uint16_t kConfinedFlag = 0x0400;            // confined to Camelot by sentence
inline constexpr std::uint16_t kBanishedFlag = 0x0800;            // banished from Camelot by sentence
// The monarch's own mark of a visit to the wizard today: on his record
// kWizardConsultedFlag marks a day he has not yet begun instead.
inline constexpr std::uint16_t kMonarchConsultedFlag = 0x1000;

// Longest caller name and kingdom name a record can hold.
inline constexpr std::size_t kMaxBbsNameLength = 30;
inline constexpr std::size_t kMaxNameLength = 30;
// Size of one record in the users file.
inline constexpr std::size_t kPlayerRecordSize = 136;

// The squares a player knows: bit c of row r is the square in column c (A is
// 0) and row r. Bits 26 to 31 stay clear.
struct KnownMap {
  std::array<std::uint32_t, kRows> rows{};
  friend bool operator==(const KnownMap&, const KnownMap&) = default;
};

// One enrolled noble, as kept in the users file.
struct Player {
  std::string bbsName;  // the caller's name as the BBS gives it, cut by fitBbsName
  std::string name;     // the name known in the kingdom, without title
  std::string lastDate; // M/D/YY of the last day played
  Location location = kCamelot;
  std::uint16_t retinue = 0;     // knights travelling with him
  std::uint16_t potions = 0;     // traveling potions
  std::int16_t charity = 0;      // standing with the poor
  std::uint16_t flags = 0;       // the k...Flag bits
  std::uint16_t movesUsed = 0;   // moves spent today
  std::uint16_t joustsToday = 0; // jousts fought today
  std::uint16_t joustLosses = 0; // jousts lost in a row today
  std::int32_t purse = 0;        // gold carried
  std::int32_t vault = 0;        // gold in the Camelot vault
  KnownMap knownMap;

  friend bool operator==(const Player&, const Player&) = default;
};

// The name under which a caller's record is kept and found: the caller name
// cut to 30 characters (and at a NUL, where the record's field ends), so a
// longer name still finds its own record again, without blanks at its ends,
// which some hosts write around a one-word name and others do not.
std::string fitBbsName(std::string_view callerName);

// A freshly enrolled noble standing in Camelot with 20 knights, 300 gold in
// the purse and 100 in the vault, knowing only Camelot, dated `today`. Both
// names are cut to the 30 characters the record keeps.
Player newPlayer(std::string_view bbsName, std::string_view name, bool ansi, bool narrow,
                 bool male, std::string_view today);

// Whether one of the k...Flag bits is set.
bool isSet(const Player& player, std::uint16_t flag);
bool isMonarch(const Player& player);
// The mark the new day leaves on the monarch's record (the wizard-consulted
// bit, which on his record means this) until his arrival clears it: a day has
// begun that he has not yet played. Never so for a subject.
bool dayBegunWithoutHim(const Player& player);
// "King", "Queen", "Lord" or "Lady".
std::string_view titleWord(const Player& player);
// How the common folk address a noble of the title word `title`: "m'Lord",
// "m'Lady", "Sire" to a King and "Your Majesty" to a Queen.
std::string formOfAddress(std::string_view title);
// The title word, one blank and the name: how the kingdom names him.
std::string titledName(const Player& player);
// The name a title was put before: what follows "Lord ", "Lady ", "King " or
// "Queen ". Empty for any other owner ("The Dragon", a bare name), so only a
// noble's title makes a holder and the dragon's lair is nobody's fief.
std::string_view nameAfterTitle(std::string_view titled);
// Whether a fief's `owner` ("Lord Kay", "Queen Kay") is the noble called
// `name` under any of his titles. A noble with no name holds nothing.
bool heldUnderAnyTitle(std::string_view owner, std::string_view name);
// What a noble is worth for the rankings: knights at 20 gold, potions at 25,
// plus purse and vault, in 32-bit arithmetic (a sum past 2^31 wraps).
std::int32_t worth(const Player& player);

// The player's knowledge of squares; a Location that is no square is never
// known and marking it changes nothing.
void markKnown(Player& player, Location square);
bool isKnown(const Player& player, Location square);
// Row `row` (0 to 9) of the known map as a mask of columns; 0 for other rows.
std::uint32_t knownRow(const Player& player, int row);

// The start of a new day for a stored player: no moves or jousts used, the
// wizard not yet consulted (by a subject or by the monarch).
void newDayReset(Player& player);

// Writes one 136-byte users-file record.
void encodePlayer(RecordWriter& out, const Player& player);

struct DecodedPlayer {
  Player player;
  // The stored location when it named no square; the player is then at M5.
  std::optional<std::string> badLocation;
};

// Reads one 136-byte record; nothing when the bytes end inside it.
std::optional<DecodedPlayer> decodePlayer(RecordReader& in);

}  // namespace bm2
