/*
 * Changes fields of one noble's record from words such as purse=500. readChanges judges all the
 * words against kFields and turns them into a list of changes; only then does editNoble open the
 * kingdom, find the noble, apply the list and save. Values travel as 64-bit numbers and are
 * narrowed in the setters, which rely on readValue having judged them.
 */
#include "sysop/noble_edit.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "state/location.h"
#include "state/player.h"
#include "sysop/kingdom_keeper.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

// Decides how a value is read, printed and described. A new kind needs a case in readValue,
// valueText and whatFits alike; a new field of a kind already here needs only a row in kFields.
enum class Kind { kNumber, kSquare, kFlag };

// One field a sysop may change. Every value is held as a 64-bit number on
// its way: the count itself, a square's index, or 1 and 0 for a flag.
struct EditableField {
  std::string_view name;
  Kind kind;
  // The bounds, both included, are checked for kNumber only. A square is bounded by what
  // Location::parse accepts and a flag by the words in kFlagWords.
  std::int64_t least;
  std::int64_t most;
  std::int64_t (*get)(const Player&);
  // Casts to the member's own width without a check of its own, so it must be given only values
  // that readValue returned.
  void (*set)(Player&, std::int64_t);
};

// The bounds are those of the types the setters cast to, so no accepted value changes in the cast.
// Without them 65536 knights would be stored as 0.
constexpr std::int64_t kLeastGold = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMostGold = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMostCount = std::numeric_limits<std::uint16_t>::max();

// The flag is a template argument, not a parameter, so that each flag yields a plain function
// whose address fits the get pointer in kFields.
template <std::uint16_t Flag>
std::int64_t getFlag(const Player& noble) {
  return isSet(noble, Flag) ? 1 : 0;
}
template <std::uint16_t Flag>
void setFlag(Player& noble, std::int64_t on) {
  // Touches the one flag and keeps the others: with flags 5 and Flag 4, off gives 1 and on leaves
  // 5. The arithmetic is done in int, hence the cast back to 16 bits.
  noble.flags = static_cast<std::uint16_t>(on ? noble.flags | Flag : noble.flags & ~Flag);
}

constexpr EditableField kFields[] = {
    {"purse", Kind::kNumber, kLeastGold, kMostGold, [](const Player& p) -> std::int64_t { return p.purse; },
     [](Player& p, std::int64_t v) { p.purse = static_cast<std::int32_t>(v); }},
    {"vault", Kind::kNumber, kLeastGold, kMostGold, [](const Player& p) -> std::int64_t { return p.vault; },
     [](Player& p, std::int64_t v) { p.vault = static_cast<std::int32_t>(v); }},
    {"knights", Kind::kNumber, 0, kMostCount, [](const Player& p) -> std::int64_t { return p.retinue; },
     [](Player& p, std::int64_t v) { p.retinue = static_cast<std::uint16_t>(v); }},
    {"potions", Kind::kNumber, 0, kMostCount, [](const Player& p) -> std::int64_t { return p.potions; },
     [](Player& p, std::int64_t v) { p.potions = static_cast<std::uint16_t>(v); }},
    // A noble always knows the square he stands on.
    {"square", Kind::kSquare, 0, kSquareCount - 1, [](const Player& p) -> std::int64_t { return p.location.index(); },
     [](Player& p, std::int64_t v) {
       // The location is set first, because markKnown is then handed the new square and not the
       // one he left.
       p.location = Location::fromIndex(static_cast<int>(v));
       markKnown(p, p.location);
     }},
    {"narrow", Kind::kFlag, 0, 1, getFlag<kNarrowScreenFlag>, setFlag<kNarrowScreenFlag>},
    {"ansi", Kind::kFlag, 0, 1, getFlag<kAnsiFlag>, setFlag<kAnsiFlag>},
    {"expert", Kind::kFlag, 0, 1, getFlag<kExpertModeFlag>, setFlag<kExpertModeFlag>},
};

struct FlagWord {
  std::string_view word;
  bool on;
};
constexpr FlagWord kFlagWords[] = {{"ON", true}, {"OFF", false}, {"YES", true}, {"NO", false}, {"1", true}, {"0", false}};

std::optional<std::int64_t> readValue(const EditableField& field, std::string_view text) {
  switch (field.kind) {
    case Kind::kNumber: {
      std::int64_t value = 0;
      // from_chars skips no blanks and takes no plus sign, and it stops at the first character
      // that does not belong. Comparing `end` with the end of the text therefore refuses "12x",
      // while an empty text or a number too large for 64 bits comes back as an error.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || value < field.least || value > field.most)
        return std::nullopt;
      return value;
    }
    case Kind::kSquare:
      // Put in capitals first, so "b7" is read as "B7".
      if (const std::optional<Location> square = Location::parse(upperCase(text))) return square->index();
      return std::nullopt;
    case Kind::kFlag:
      for (const FlagWord& each : kFlagWords)
        if (equalsIgnoringCase(each.word, text)) return each.on ? 1 : 0;
      return std::nullopt;
  }
  return std::nullopt;
}

std::string valueText(const EditableField& field, std::int64_t value) {
  switch (field.kind) {
    case Kind::kNumber:
      return std::to_string(value);
    case Kind::kSquare:
      return Location::fromIndex(static_cast<int>(value)).text();
    case Kind::kFlag:
      return value ? "on" : "off";
  }
  return {};
}

std::string whatFits(const EditableField& field) {
  switch (field.kind) {
    case Kind::kNumber:
      return "a whole number from " + std::to_string(field.least) + " to " + std::to_string(field.most);
    case Kind::kSquare:
      return "a square from A0 to Z9";
    case Kind::kFlag:
      return "on or off";
  }
  return {};
}

std::string fieldNames() {
  std::string names;
  for (const EditableField& field : kFields) names += (names.empty() ? "" : ", ") + std::string(field.name);
  return names;
}

// `field` points into kFields, which lasts as long as the program, so a change can be kept and two
// changes can be compared by pointer.
struct Change {
  const EditableField* field;
  std::int64_t value;
};

// The changes asked for, or nothing once every one that is wrong is said.
std::optional<std::vector<Change>> readChanges(std::span<const std::string_view> assignments, std::ostream& err) {
  std::vector<Change> changes;
  // Cleared by each fault while the loop goes on, so one run tells the sysop of all the words that
  // are wrong. Having no words at all counts as a fault too.
  bool sound = !assignments.empty();
  if (!sound) err << "Name at least one FIELD=VALUE to change: " << fieldNames() << ".\n";
  for (const std::string_view assignment : assignments) {
    const std::size_t equals = assignment.find('=');
    const std::string_view name = assignment.substr(0, equals);
    const EditableField* field = nullptr;
    for (const EditableField& each : kFields)
      if (equalsIgnoringCase(each.name, name)) field = &each;
    // Without an equals sign substr has taken the whole word as the name, so "purse" alone does
    // match a field. The npos test refuses it, and must come before the value is cut out: npos + 1
    // is 0, which would make the whole word the value.
    if (equals == std::string_view::npos || !field) {
      err << assignment << ": not a FIELD=VALUE of " << fieldNames() << ".\n";
      sound = false;
      continue;
    }
    const std::string_view text = assignment.substr(equals + 1);
    const std::optional<std::int64_t> value = readValue(*field, text);
    if (!value) {
      err << assignment << ": " << field->name << " takes " << whatFits(*field) << ".\n";
      sound = false;
      continue;
    }
    for (const Change& earlier : changes) {
      // Compares fields and not the words typed, so "purse=5" and "PURSE=6" clash. Refusing both
      // avoids choosing silently between them.
      if (earlier.field != field) continue;
      err << assignment << ": " << field->name << " is given twice.\n";
      sound = false;
    }
    changes.push_back({field, *value});
  }
  if (!sound) return std::nullopt;
  return changes;
}

}  // namespace

int editNoble(const std::filesystem::path& dir, std::string_view name, std::span<const std::string_view> assignments,
              std::ostream& out, std::ostream& err) {
  // Judged before the keeper is opened, so a mistyped word never touches the kingdom's files.
  const std::optional<std::vector<Change>> changes = readChanges(assignments, err);
  if (!changes) {
    err << "Nothing was changed.\n";
    return 1;
  }
  KingdomKeeper keeper(dir, err);
  if (!keeper.open()) return 1;
  Player* found = keeper.find(name);
  if (!found) return 1;
  Player& noble = *found;
  std::string told;
  for (const Change& change : *changes) {
    // The old value must be read before the setter overwrites it, for the report: "purse 100 ->
    // 250, ansi off -> on".
    const std::int64_t was = change.field->get(noble);
    change.field->set(noble, change.value);
    told += (told.empty() ? "" : ", ") + std::string(change.field->name) + " " + valueText(*change.field, was) +
            " -> " + valueText(*change.field, change.value);
  }
  // The report is printed only after the save succeeds, so `out` never tells of a change that was
  // not kept.
  if (!keeper.save()) return 1;
  out << titledName(noble) << " (" << noble.bbsName << "): " << told
      << ". The old files are kept as users.bak and counties.bak.\n";
  return 0;
}

}  // namespace bm2
