// A whole call over a kingdom whose files are fuzzed: the caller's name, the
// users, counties, thug contracts and letters files, the keys he types, and
// the court's docket, roll of verdicts and penalties and the roll of rulers.
// Whatever they hold, the call ends as a call ends, leaves no save half
// made, saves only a kingdom that loads, stores no control character in a
// name or letter it made, and (when the kingdom's own texts are plain)
// sends the caller no control character but line ends, bells, the game's
// colours and the echo of what he typed.

#include <cstdio>
#include <cstdlib>

#include "entry/entry.h"
#include "platform/file_journal.h"
#include "fakes/kingdom_fixture.h"
#include "fuzz/fuzz_rig.h"
#include "messages/message.h"
#include "state/counties_file.h"
#include "state/users_file.h"
#include "sysop/source_text.h"

using namespace bm2;

namespace {

constexpr std::string_view kPartBreak = "#BM2#";

std::string chainFor(std::string_view caller) {
  std::vector<std::string> lines(30, "0");
  lines[1] = std::string(caller);
  lines[13] = "1";  // ANSI
  lines[14] = "1";  // remote
  lines[15] = "3600";
  lines[16] = "";
  lines[18] = "door.log";
  lines[20] = "1";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool plainRoll(const UsersFileLoad& load) {
  std::vector<Player> all = load.roll.table;
  if (load.roll.current) all.push_back(*load.roll.current);
  for (const Player& player : all)
    if (!isPlainText(player.name) || !isPlainText(player.bbsName) || !isPlainText(player.lastDate)) return false;
  return true;
}

bool plainRealm(const CountiesFileLoad& load) {
  for (const County& county : load.kingdom.counties)
    if (!isPlainText(county.name) || (county.city && !isPlainText(county.city->owner))) return false;
  return true;
}

std::vector<std::uint8_t> fileBytes(std::string_view part) { return {part.begin(), part.end()}; }

}  // namespace

BM2_FUZZ_HARNESS(call) {
  const std::vector<std::string_view> parts = fuzz::split(fuzz::asText(input), kPartBreak, 10);
  // A part left empty keeps the sound kingdom's file (or, for contracts and
  // letters, none).
  const auto part = [&](std::size_t i) {
    return i < parts.size() && !parts[i].empty() ? std::optional(parts[i]) : std::nullopt;
  };

  testing::DoorRig rig;
  rig.clock.limit = 100000;
  const std::string caller(part(0).value_or("Sir Bedivere"));
  testing::installKingdom(rig, {testing::arthur("12/21/26"), newPlayer("Sir Bedivere", "Bedivere", true, false, true, "12/21/26")});
  PosixFileLayer files;
  const std::filesystem::path bm2 = rig.dir.path() / "bm2";
  if (part(1)) files.write(bm2 / "users.bml", fileBytes(*part(1)));
  if (part(2)) files.write(bm2 / "counties.bml", fileBytes(*part(2)));
  if (part(3)) files.write(bm2 / "thugs.bml", fileBytes(*part(3)));
  if (part(4)) files.write(bm2 / "messages.bml", fileBytes(*part(4)));
  if (part(6)) files.write(bm2 / "docket.bml", fileBytes(*part(6)));
  if (part(7)) files.write(bm2 / "judgment.bml", fileBytes(*part(7)));
  if (part(8)) files.write(bm2 / "penaltys.bml", fileBytes(*part(8)));
  if (part(9)) files.write(bm2 / "monarchs.bml", fileBytes(*part(9)));
  rig.dir.write("chain.txt", chainFor(caller));
  std::unique_ptr<RemoteLine> spare;
  fuzz::promptedCaller(rig, spare, fuzz::bursts(part(5).value_or("")));
  const std::vector<std::uint8_t> usersBefore = *files.read(bm2 / "users.bml");
  const std::vector<std::uint8_t> countiesBefore = *files.read(bm2 / "counties.bml");
  const UsersFileLoad rollBefore = decodeUsersFile(usersBefore, caller);
  const CountiesFileLoad realmBefore = decodeCountiesFile(countiesBefore);

  const int code = runDoor(rig.rs, {});
  // BM2_FUZZ_SHOW=1 shows what the caller was sent and the log, to mend a finding by.
  if (std::getenv("BM2_FUZZ_SHOW")) std::fprintf(stderr, "%s\n---LOG---\n%s\n", rig.line->sent.c_str(), rig.dir.read("door.log").c_str());
  fuzz::require(code == 0, "the call ended with exit code " + std::to_string(code));
  fuzz::require(!files.exists(bm2 / kJournalFile), "the call left a save half made");

  const std::vector<std::uint8_t> usersAfter = files.read(bm2 / "users.bml").value_or(std::vector<std::uint8_t>{});
  const std::vector<std::uint8_t> countiesAfter = files.read(bm2 / "counties.bml").value_or(std::vector<std::uint8_t>{});
  if (usersAfter != usersBefore || countiesAfter != countiesBefore) {
    const UsersFileLoad roll = decodeUsersFile(usersAfter, rig.rs.callerName);
    fuzz::require(roll.error == UsersFileError::kNone, "the saved roll does not load");
    fuzz::require(decodeCountiesFile(countiesAfter).error == CountiesFileError::kNone, "the saved realm does not load");
    std::vector<std::string> known;
    for (const Player& player : rollBefore.roll.table) known.push_back(player.bbsName);
    if (rollBefore.roll.current) known.push_back(rollBefore.roll.current->bbsName);
    for (const Player& player : roll.roll.table) {
      if (std::find(known.begin(), known.end(), player.bbsName) != known.end()) continue;
      fuzz::require(isPlainText(player.name), "a name the call made holds a control character");
    }
    if (roll.roll.current && std::find(known.begin(), known.end(), roll.roll.current->bbsName) == known.end())
      fuzz::require(isPlainText(roll.roll.current->name), "a name the call made holds a control character");
  }
  // Letters the call sent hold plain text in every field, as stored.
  const std::vector<std::uint8_t> lettersAfter = files.read(bm2 / "messages.bml").value_or(std::vector<std::uint8_t>{});
  const std::string_view lettersBefore = part(4).value_or("");
  for (std::size_t at = 0; at + kMessageSize <= lettersAfter.size(); at += kMessageSize) {
    const std::string_view record(reinterpret_cast<const char*>(lettersAfter.data()) + at, kMessageSize);
    if (lettersBefore.find(record) != std::string_view::npos) continue;
    for (std::size_t i = 0; i < kMessageSize; ++i) {
      const char c = record[i];
      fuzz::require(c == '\0' || (c >= 32 && c <= 126), "a letter the call sent stores a control character");
    }
  }
  if (isPlainText(caller) && plainRoll(rollBefore) && plainRealm(realmBefore)) {
    const std::string stray = fuzz::strayControls(rig.line->sent, fuzz::sevenBits(part(5).value_or("")));
    fuzz::require(stray.empty(), "the caller was sent " + stray);
  }
}
