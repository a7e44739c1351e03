/*
 * Publishes a kingdom from its files on disk: two bulletins beside bm2/ and three files for the
 * web folder. publishKingdom takes the hold first, settles an interrupted save second and reads
 * third, since files read any earlier might still change. readKingdomOutside turns the decoded
 * files into a KingdomOutside, whose bulletins go straight to disk and whose face passes through
 * webFiles. Problems gather in one Publication: one that leaves nothing to go on with ends the
 * run, while a file that cannot be replaced is noted and the next is still tried.
 */
#include "sysop/publishing.h"

#include <cstdint>
#include <span>
#include <system_error>

#include "door/kingdom_hold.h"
#include "platform/file_journal.h"
#include "state/kingdom_files.h"
#include "sysop/kingdom_json.h"
#include "sysop/kingdom_news.h"
#include "sysop/kingdom_page.h"
#include "text/dates.h"

namespace bm2 {
namespace {

// Why a kingdom cannot be read, as the sysop is told.
std::string unreadable(KingdomFiles::Problem problem, const std::filesystem::path& bm2) {
  struct Why {
    KingdomFiles::Problem problem;
    const char* text;
  };
  static constexpr Why kWhys[] = {
      {KingdomFiles::Problem::kUsersUnreadable, "users.bml cannot be read"},
      {KingdomFiles::Problem::kCountiesUnreadable, "counties.bml cannot be read"},
      {KingdomFiles::Problem::kRealmDamaged, "counties.bml is damaged; brandmere-sysop check says how"},
      {KingdomFiles::Problem::kEmptyRoll, "users.bml holds no noble; brandmere-sysop check says how"},
  };
  // A problem missing from the table falls through to the general sentence below, so it still gets
  // a message, only without a reason.
  for (const Why& why : kWhys)
    if (why.problem == problem) return "No kingdom to publish in " + bm2.string() + ": " + why.text + ".";
  return "No kingdom to publish in " + bm2.string() + ".";
}

// A view of the same memory, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Beside its place, hidden from a listing of the web folder while it waits.
std::filesystem::path stagedName(const std::filesystem::path& dir, std::string_view name) {
  // kingdom.json waits as .kingdom.json.new in the same folder, so the rename into place stays
  // within one directory.
  std::string staged = ".";
  staged += name;
  staged += ".new";
  return dir / staged;
}

}  // namespace

std::optional<KingdomOutside> readKingdomOutside(FileLayer& files, const std::filesystem::path& kingdomDir,
                                                 std::string_view today, std::string& why) {
  const std::filesystem::path bm2 = kingdomDir / "bm2";
  KingdomFiles read = readKingdomFiles(files, bm2);
  if (read.problem != KingdomFiles::Problem::kNone) {
    why = unreadable(read.problem, bm2);
    return std::nullopt;
  }
  if (!crownedRecord(read.data)) {
    why = "No kingdom to publish in " + bm2.string() + ": nobody wears the crown; brandmere-sysop check says how.";
    return std::nullopt;
  }
  // These two files are optional: when a read gives nothing, its list is empty and the publish
  // goes on without it.
  const std::optional<std::vector<std::uint8_t>> roll = files.read(bm2 / "monarchs.bml");
  const std::vector<MonarchRecord> rulers = roll ? decodeMonarchsFile(*roll) : std::vector<MonarchRecord>{};
  const std::optional<std::vector<std::uint8_t>> letters = files.read(bm2 / "messages.bml");
  const std::vector<Message> posted = letters ? decodeLettersFile(*letters) : std::vector<Message>{};
  KingdomOutside outside;
  outside.face = gatherPublicKingdom(read.data, rulers, posted, today);
  outside.bulletins = composeBulletins(read.data);
  return outside;
}

std::vector<WebFile> webFiles(const PublicKingdom& face) {
  return {{"kingdom.json", kingdomJson(face)}, {"index.html", kingdomPage(face)}, {"news.txt", kingdomNews(face, {})}};
}

Publication publishKingdom(FileLayer& files, Clock& clock, const std::filesystem::path& kingdomDir,
                           const std::filesystem::path& webDir, double waitSeconds) {
  Publication done;
  // Returns a copy of `done`, so `return fail(...)` ends the publish, while a bare `fail(...)` in
  // a loop records the problem and moves on. One unwritten file out of five makes the outcome
  // kFailed though the other four are new.
  const auto fail = [&](std::string problem) {
    done.outcome = Publication::Outcome::kFailed;
    done.problems.push_back(std::move(problem));
    return done;
  };
  const std::filesystem::path bm2 = kingdomDir / "bm2";
  if (!holdTheKingdomWaiting(files, clock, bm2, waitSeconds)) {
    done.outcome = Publication::Outcome::kBusy;
    return done;
  }
  // As the door does first: the files read are the ones it will play.
  if (recoverFileChanges(files, bm2).kind == FileRecovery::Kind::kStuck)
    return fail("A save cut short in " + bm2.string() + " can be neither finished nor dropped; the door will not start.");
  std::string why;
  const std::optional<KingdomOutside> outside = readKingdomOutside(files, kingdomDir, dateText(clock.today()), why);
  if (!outside) return fail(why);

  const std::pair<const char*, const std::string*> bulletins[] = {{"bm2stats.ans", &outside->bulletins.ansi},
                                                                  {"bm2stats.txt", &outside->bulletins.plain}};
  for (const auto& [name, text] : bulletins)
    if (!replaceFile(files, kingdomDir / name, bytesOf(*text), kingdomDir / (std::string(name) + ".new")))
      fail((kingdomDir / name).string() + " could not be written; the old one stands.");

  // A folder that already exists is no error here. The bulletins have had their turn by now, so a
  // web folder that cannot be made costs only the three web files.
  std::error_code error;
  std::filesystem::create_directories(webDir, error);
  if (error) return fail(webDir.string() + " cannot be made: " + error.message() + ".");
  for (const WebFile& file : webFiles(outside->face))
    if (!replaceFile(files, webDir / file.name, bytesOf(file.bytes), stagedName(webDir, file.name)))
      fail((webDir / file.name).string() + " could not be written; the old one stands.");
  return done;
}

}  // namespace bm2
