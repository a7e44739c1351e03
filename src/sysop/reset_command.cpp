/*
 * Ends the game in a kingdom and begins a new one, keeping the old under a dated folder name.
 * resetGame picks that name once, so the folder shown to the sysop is the one handed to
 * resetKingdom, which does the replacing. The bulletins come last because they are composed from
 * the new game's files as read back from disk. Once resetKingdom has succeeded, nothing here
 * undoes it.
 */
#include "sysop/reset_command.h"

#include <cstdio>
#include <string>

#include "camelot/rankings.h"
#include "door/kingdom_hold.h"
#include "platform/file_layer.h"
#include "platform/linux_clock.h"
#include "state/kingdom_files.h"
#include "sysop/installation.h"
#include "sysop/source_problem.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

// What the sysop is about to lose, and his word on it; false when he did not
// say yes.
bool sysopAgrees(const std::filesystem::path& bm2, const std::filesystem::path& keepIn, std::istream& in,
                 std::ostream& out) {
  PosixFileLayer files;
  const KingdomFiles old = readKingdomFiles(files, bm2);
  // A kingdom that cannot be read counts as 0 nobles; the question is still asked, so damage alone
  // does not stop a reset here.
  const std::size_t nobles = old.problem == KingdomFiles::Problem::kNone ? playerCount(old.data) : 0;
  out << "A reset ends the game in " << bm2.string() << ":\n"
      << (nobles == 1 ? "its 1 noble leaves" : "its " + std::to_string(nobles) + " nobles leave")
      << " the roll, their letters, the court's records and the thugs'\n"
      << "contracts go, and the realm is drawn afresh from the map. The texts and\n"
      << "settings stay. The old game is kept in " << keepIn.string() << ".\n"
      << "Begin a new game? (y/N) " << std::flush;
  // At the end of input getline leaves the answer empty, which counts as no. Blanks are dropped
  // wherever they stand, so " Yes\r" becomes "Yes" and agrees.
  std::string answer;
  std::getline(in, answer);
  // A terminal's line may end in CR LF.
  std::erase_if(answer, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
  return equalsIgnoringCase(answer, "y") || equalsIgnoringCase(answer, "yes");
}

// The bulletins of the game just begun; false (and said) when one could not
// be written.
bool rewriteBulletins(const std::filesystem::path& dir, std::ostream& err) {
  PosixFileLayer files;
  KingdomFiles fresh = readKingdomFiles(files, dir / "bm2");
  if (fresh.problem != KingdomFiles::Problem::kNone) {
    err << "The new game cannot be read back to write its bulletins.\n";
    return false;
  }
  const std::vector<std::string> unwritten = writeBulletinFiles(files, dir, composeBulletins(fresh.data));
  for (const std::string& name : unwritten)
    err << (dir / name).string() << " could not be written and still shows the old game.\n";
  return unwritten.empty();
}

// 7 gives "07" and 12 gives "12", which keeps the dated folder names in order of day when sorted.
std::string twoDigits(int number) {
  std::string digits = number < 10 ? "0" : "";
  digits += std::to_string(number);
  return digits;
}

}  // namespace

std::filesystem::path keptGameFolder(const std::filesystem::path& dir, const CalendarDate& today) {
  const std::string dated =
      "bm2-" + std::to_string(today.year) + "-" + twoDigits(today.month) + "-" + twoDigits(today.day);
  std::filesystem::path folder = dir / dated;
  std::error_code ignored;
  // On an error exists gives false, so a name that cannot be looked up counts as free and ends the
  // loop.
  for (int copy = 2; std::filesystem::exists(folder, ignored); ++copy)
    folder = dir / (dated + "-" + std::to_string(copy));
  return folder;
}

int resetGame(const std::filesystem::path& dir, const std::filesystem::path& dataDir, bool confirmed,
              std::istream& in, std::ostream& out, std::ostream& err) {
  const std::filesystem::path bm2 = dir / "bm2";
  LinuxClock clock;
  const std::filesystem::path keepIn = keptGameFolder(dir, clock.today());
  std::error_code ignored;
  // Either file is enough to count as a game worth asking about; with neither, the question is
  // skipped and resetKingdom decides.
  const bool installed =
      std::filesystem::exists(bm2 / "users.bml", ignored) || std::filesystem::exists(bm2 / "counties.bml", ignored);
  if (installed && !confirmed) {
    // Nobody is asked about a game a caller is playing: the reset would be refused.
    bool free = false;
    {
      // The block ends `look` before the question is asked and before resetKingdom runs, so `free`
      // tells only of this moment.
      PosixFileLayer look;
      free = look.holdAlone(bm2 / kInUseFile);
    }
    if (free && !sysopAgrees(bm2, keepIn, in, out)) {
      err << "Nothing was changed.\n";
      return 1;
    }
  }
  const Installation installation = resetKingdom(dataDir, dir, keepIn);
  if (!installation.installed) {
    for (const SourceProblem& problem : installation.problems) err << describe(problem) << '\n';
    err << "Nothing was changed.\n";
    return 1;
  }
  out << "A new game begins in " << bm2.string() << ": the map from " << dataDir.string()
      << ", the roll emptied, the texts kept. The old game is kept in " << keepIn.string() << ".\n";
  // The new game is already in place here: an unwritten bulletin is reported and makes the exit
  // code 1, but the reset stands.
  return rewriteBulletins(dir, err) ? 0 : 1;
}

}  // namespace bm2
